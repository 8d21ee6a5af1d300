// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stores one choice of an area whose choices are a struct with load() and save(): the struct
// as stored gets the one field from mine, and its other fields keep what is stored, which
// another copy of the program may have changed since this one loaded them.
template <typename Choices, typename Field>
void saveChoice(const Choices& mine, Field Choices::*field) {
    Choices stored = Choices::load();
    stored.*field = mine.*field;
    stored.save();
}
