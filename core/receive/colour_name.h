// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// A style's colour as settings and profile files store it: an RGB colour as "#rrggbb", any
// other (the default) as empty.
[[nodiscard]] QString colourName(std::uint32_t colour);
// And back: empty is the default colour; none for a name of any other form.
[[nodiscard]] std::optional<std::uint32_t> colourOfName(const QString& name);
