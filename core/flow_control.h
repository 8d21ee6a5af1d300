// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/choice_names.h"

// How the two ends hold back each other's bytes.
enum class FlowControl { None, RtsCts, XonXoff };

inline constexpr ChoiceNames<FlowControl, 3> kFlowControlNames{{{
    {FlowControl::None, QLatin1StringView("none")},
    {FlowControl::RtsCts, QLatin1StringView("rtscts")},
    {FlowControl::XonXoff, QLatin1StringView("xonxoff")},
}}};
