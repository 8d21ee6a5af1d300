// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/checksum.h"

#include <QLatin1StringView>
#include <QString>
#include <functional>
#include <optional>

class Platform;
class QMenu;
class QObject;
class QSettings;

// The setting remembered under the two keys; nothing remembered, or a key no longer readable,
// gives none.
[[nodiscard]] ChecksumSetting loadChecksumSetting(const QSettings& settings,
                                                  QLatin1StringView checksumKey,
                                                  QLatin1StringView turnedRoundKey);
void saveChecksumSetting(QSettings& settings, const ChecksumSetting& setting,
                         QLatin1StringView checksumKey, QLatin1StringView turnedRoundKey);

// Adds a submenu with this title: the everyday checksums (the chosen one checked, listed too
// when it is another), turning the bytes round, and "更多…". Its entries are made with it, so
// that each opening is read out whole. chosen gets a new setting; more is called for "更多…".
QMenu* addChecksumMenu(QMenu& menu, const QString& title, const ChecksumSetting& current,
                       const std::function<void(const ChecksumSetting&)>& chosen,
                       const std::function<void()>& more);

// "更多…": asks for an algorithm of the catalogue by name or for CRC parameters. A text that
// names nothing is refused with a message naming what is wrong, and the box comes back with
// the text for mending. nullopt when the user cancels.
[[nodiscard]] std::optional<Checksum> askForChecksum(Platform& platform, const Checksum& current);
