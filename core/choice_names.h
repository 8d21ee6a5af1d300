// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>
#include <utility>

// The values of a choice with the names that settings and profile files store them under.
// A stored name is never changed: files already written must read the same.
template <typename Value, std::size_t N> struct ChoiceNames {
    std::array<std::pair<Value, QLatin1StringView>, N> entries;

    [[nodiscard]] constexpr QLatin1StringView nameOf(Value value) const {
        for (const auto& [known, name] : entries)
            if (known == value)
                return name;
        return {};
    }

    // The value stored under the name; none for a name not known.
    [[nodiscard]] constexpr std::optional<Value> valueOf(QStringView name) const {
        for (const auto& [known, stored] : entries)
            if (name == stored)
                return known;
        return std::nullopt;
    }
};
