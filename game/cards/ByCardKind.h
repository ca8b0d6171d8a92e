#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Ref.h"
#include "game/cards/CardData.h"

namespace Tessarin {

// Shared assets by card kind: entry i belongs to the kind of value i, POWER to
// SIZE. Content gives it as a plain list; reading it refuses a list short of a
// kind, a missing entry, and (for CardData) an entry of another kind than its
// place, naming the asset, so a list out of kind order never reaches play.
template <class T>
class ByCardKind {
public:
    static constexpr size_t KindCount = static_cast<size_t>(CardUpgradeType::SIZE) + 1;

    std::vector<engine::AssetPtr<T>> entries;

    // Throws engine::MissingReferenceError for a kind without an entry (an unloaded list, Empty).
    T& operator[](CardUpgradeType kind) const { return *Shared(kind); }
    const engine::AssetPtr<T>& Shared(CardUpgradeType kind) const {
        auto i = static_cast<size_t>(static_cast<uint32_t>(kind));
        if (!IsCardKind(kind) || i >= entries.size() || !entries[i])
            throw engine::MissingReferenceError("no " + std::string(ListName()) + " entry for " + CardTypeName(kind));
        return entries[i];
    }
    size_t size() const { return entries.size(); }

    // The problem with `list` as a by-kind list, or "" when it has none.
    static std::string Problem(const std::vector<engine::AssetPtr<T>>& list) {
        if (list.size() < KindCount)
            return "needs one entry per card kind (POWER, DISTANCE, GUIDED, DOUBLE, SIZE), has " +
                   std::to_string(list.size());
        for (size_t i = 0; i < KindCount; ++i) {
            auto kind = static_cast<CardUpgradeType>(i);
            if (!list[i]) return "entry " + std::to_string(i) + " (" + CardTypeName(kind) + ") is empty";
            if constexpr (std::is_same_v<T, CardData>) {
                if (list[i]->CardType != kind)
                    return "entry " + std::to_string(i) + " is \"" + list[i]->Path() + "\", the data of " +
                           CardTypeName(list[i]->CardType) + ", where " + CardTypeName(kind) +
                           " belongs: the list goes by card kind, POWER first";
            }
        }
        return "";
    }

private:
    static const char* ListName() { return std::is_same_v<T, CardData> ? "card data" : "card kind"; }
};

}  // namespace Tessarin

namespace engine {
template <class T>
struct FieldTraits<Tessarin::ByCardKind<T>> {
    using List = std::vector<AssetPtr<T>>;
    static void Remap(Tessarin::ByCardKind<T>&, const Remapper&) {}
    static void Read(Tessarin::ByCardKind<T>& v, const nlohmann::json& j, ReadContext& c) {
        List read;
        FieldTraits<List>::Read(read, j, c);
        std::string problem = Tessarin::ByCardKind<T>::Problem(read);
        if (!problem.empty()) return c.Error(problem);
        v.entries = std::move(read);
    }
    static nlohmann::json Write(const Tessarin::ByCardKind<T>& v, WriteContext& c) {
        return FieldTraits<List>::Write(v.entries, c);
    }
};
}  // namespace engine
