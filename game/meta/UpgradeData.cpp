/*
 * Supplies the price and the effect value of each upgrade step, from the remote config when its
 * list is usable and from the built-in table otherwise. OnLoaded refuses a table that is empty or
 * holds negative numbers. PricesPerLevel and ValuesPerLevel both go through Refresh, which keeps
 * the last list made and rebuilds it only when the remote revision changes, while RemoteList
 * fetches, parses and checks the remote text. A remote list is taken whole or not at all; its
 * entries are never mixed with the table's.
 */
#include "game/meta/UpgradeData.h"

#include <cmath>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/DecimalText.h"
#include "engine/render/Picture.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"

namespace Tessarin::Tools::UpgradeSystem {

namespace {

// The remote list under `key` parsed by `parse`, or nothing (with the reason in
// `problem`) when it is absent, malformed, or has fewer entries than `steps`.
template <class T, class Parse, class Check>
std::optional<std::vector<T>> RemoteList(const std::string& key, int steps, Parse parse, Check check,
                                         std::string* problem) {
    // A key that is not set is no fault: `problem` stays empty and the table is used without a
    // warning.
    if (!Main::Services::HasRemoteValue(key)) return std::nullopt;
    std::string text = Main::Services::RemoteString(key, "");
    auto refuse = [&](const std::string& why) -> std::optional<std::vector<T>> {
        if (problem) *problem = fmt::format("remote config \"{}\" = \"{}\": {}", key, text, why);
        return std::nullopt;
    };
    std::vector<T> list;
    // A parser reports bad text by throwing; caught here, it costs only the remote list and not
    // the whole upgrade.
    try {
        list = parse(text);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
    // Longer lists are accepted and returned uncut: for 6 steps, 5 entries are refused and 8 are
    // kept as 8. The size of a list is therefore not the number of steps.
    if (static_cast<int>(list.size()) < steps)
        return refuse(fmt::format("{} entries, and the upgrade has {} steps", list.size(), steps));
    for (size_t i = 0; i < list.size(); ++i)
        if (std::string bad = check(list[i]); !bad.empty()) return refuse(fmt::format("entry {} {}", i, bad));
    return list;
}

}  // namespace

void UpgradeData::OnLoaded() {
    if (UpgradeName.empty()) throw std::invalid_argument("UpgradeName is empty: it is the upgrade's settings key");
    if (defaultUpgradeData.empty()) throw std::invalid_argument("defaultUpgradeData is empty: nothing to buy");
    for (size_t i = 0; i < defaultUpgradeData.size(); ++i) {
        const UpgradeLevel& step = defaultUpgradeData[i];
        if (step.Price < 0) throw std::invalid_argument(fmt::format("defaultUpgradeData[{}].Price is negative", i));
        // NaN is not below zero, so the sign test alone would let it through.
        if (!std::isfinite(step.Value) || step.Value < 0)
            throw std::invalid_argument(fmt::format("defaultUpgradeData[{}].Value is negative or not a finite number", i));
    }
    // An empty Icon is allowed; only a path that does not load stops the upgrade.
    if (!Icon.empty() && !engine::Pictures::Load(Icon))
        throw std::invalid_argument("Icon \"" + Icon + "\" is no picture in the content folder");
}

namespace {
// No upgrade's price or effect is negative: a negative price would pay the player
// for buying, a negative value drive the income or the fire rate below nothing.
template <class T>
std::string NegativeIs(T v, const char* what) {
    // An empty result means the entry is good, and zero passes. A price of -5 at index 2 ends up
    // as "entry 2 is -5, a negative price".
    return v < 0 ? fmt::format("is {}, a negative {}", v, what) : std::string();
}

// The returned reference points into `made`, and a call after a revision change replaces that
// list, so callers should not hold on to it.
template <class T, class Made, class Remote, class Table>
const std::vector<T>& Refresh(Made& made, std::string* problem, Remote remote, Table table) {
    uint64_t now = Main::Services::RemoteRevision();
    if (made.revision != now) {
        made.problem.clear();
        auto fromRemote = remote(&made.problem);
        made.list = fromRemote ? std::move(*fromRemote) : table();
        // Set last, so if making the list throws, the old revision stays and the next call tries
        // again.
        made.revision = now;
    }
    // The problem is kept beside the list, so a caller that comes after the rebuild still hears of
    // it.
    if (problem && !made.problem.empty()) *problem = made.problem;
    return made.list;
}
}  // namespace

const std::vector<int>& UpgradeData::PricesPerLevel(std::string* problem) const {
    return Refresh<int>(
        prices, problem,
        [&](std::string* why) {
            return RemoteList<int>(pricesRemoteKey, StepCount(), Main::ParseStarList,
                                   [](int p) { return NegativeIs(p, "price"); }, why);
        },
        [&] {
            std::vector<int> table;
            for (const UpgradeLevel& step : defaultUpgradeData) table.push_back(step.Price);
            return table;
        });
}

// Judged apart from the prices: a refused value list falls back to the table even while remote
// prices are in use.
const std::vector<float>& UpgradeData::ValuesPerLevel(std::string* problem) const {
    return Refresh<float>(
        values, problem,
        [&](std::string* why) {
            return RemoteList<float>(valuesRemoteKey, StepCount(), ParseValueList,
                                     [](float v) { return NegativeIs(v, "upgrade value"); }, why);
        },
        [&] {
            std::vector<float> table;
            for (const UpgradeLevel& step : defaultUpgradeData) table.push_back(step.Value);
            return table;
        });
}

std::vector<float> ParseValueList(const std::string& text) {
    std::vector<float> out;
    size_t start = 0;
    // For "1*1.5" the first pass finds the star at 1 and takes "1"; the second starts at 2, finds
    // no star and takes the rest, "1.5", as the last entry.
    while (true) {
        size_t end = text.find('*', start);
        std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::optional<float> value = engine::ParseDecimalFloat(piece);
        if (!value) throw std::invalid_argument("\"" + piece + "\" is not a finite decimal number");
        out.push_back(*value);
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

}  // namespace Tessarin::Tools::UpgradeSystem
