#pragma once
#include <string>
#include <vector>

namespace engine {

// The problems found while loading one content file, each told with where it
// happened: "Templates/Bomb.json: object "Bomb/Model", component BombController,
// field "Damage": expected a number". Errors fail the load; warnings are written
// to the debug log at once and the load goes on.
class LoadReport {
public:
    explicit LoadReport(std::string file) : file(std::move(file)) {}

    const std::string& File() const { return file; }
    void SetObject(std::string path) {
        object = std::move(path);
        component.clear();
    }
    void SetComponent(std::string type) { component = std::move(type); }
    void ClearPlace() {
        object.clear();
        component.clear();
        fields.clear();
    }
    void PushField(const std::string& name) { fields.push_back(name); }
    void PopField() {
        if (!fields.empty()) fields.pop_back();
    }

    void Error(const std::string& problem);
    void Warning(const std::string& problem);
    bool Failed() const { return !errors.empty(); }
    // Every error, one a line.
    std::string Message() const;
    const std::vector<std::string>& Errors() const { return errors; }

private:
    std::string Where() const;

    std::string file;
    std::string object;
    std::string component;
    std::vector<std::string> fields;
    std::vector<std::string> errors;
};

}  // namespace engine
