// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/checksum/crc_catalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>

class CrcTable;

// What is appended to the bytes of a send and checked at the end of a received frame: nothing,
// a CRC (of the catalogue or of other parameters), the sum of the bytes modulo 256, their XOR,
// or the longitudinal redundancy check of Modbus ASCII (the two's complement of the sum).
class Checksum {
  public:
    enum class Kind { None, Crc, Sum8, Xor8, Lrc };

    Checksum() = default; // none
    [[nodiscard]] static Checksum sum8() { return Checksum(Kind::Sum8); }
    [[nodiscard]] static Checksum xor8() { return Checksum(Kind::Xor8); }
    [[nodiscard]] static Checksum lrc() { return Checksum(Kind::Lrc); }
    [[nodiscard]] static Checksum crc(const CrcAlgorithm& algorithm);
    // Parameters that crcParametersError accepts; those of an algorithm of the catalogue give
    // that algorithm.
    [[nodiscard]] static Checksum crc(const CrcParameters& parameters);

    [[nodiscard]] Kind kind() const { return m_kind; }
    // The algorithm of the catalogue, or nullptr (not a CRC, or other parameters).
    [[nodiscard]] const CrcAlgorithm* algorithm() const { return m_algorithm; }
    // How the choice is shown and remembered: "none", a catalogue name ("CRC-16/MODBUS"),
    // "SUM8", "XOR8", "LRC", or the parameters ("width=16 poly=0x8005 ..."). parseChecksum
    // reads it back.
    [[nodiscard]] QString key() const;
    // Its length in bytes.
    [[nodiscard]] int size() const;
    // Its value for the bytes, right-aligned.
    [[nodiscard]] quint64 valueOf(QByteArrayView bytes) const;
    // Whether its bytes go out least significant first: only CRC-16/MODBUS does, unless turned
    // round; the others go as the catalogue writes their values, unless turned round.
    [[nodiscard]] bool lowByteFirst(bool turnedRound) const;
    // Its bytes for the data, in the order they go out.
    [[nodiscard]] QByteArray bytesOf(QByteArrayView bytes, bool turnedRound = false) const;

    friend bool operator==(const Checksum& a, const Checksum& b) {
        return a.m_kind == b.m_kind && a.m_algorithm == b.m_algorithm &&
               a.m_parameters == b.m_parameters;
    }

  private:
    explicit Checksum(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::None;
    const CrcAlgorithm* m_algorithm = nullptr;
    CrcParameters m_parameters;
    // Other parameters than the catalogue's: their table, built once and shared by copies.
    std::shared_ptr<const CrcTable> m_table;
};

// A chosen checksum and whether its bytes go the other way round.
struct ChecksumSetting {
    Checksum checksum;
    bool turnedRound = false;

    friend bool operator==(const ChecksumSetting&, const ChecksumSetting&) = default;
};

// A choice a checksum menu offers at once.
struct ChecksumChoice {
    const char* key;   // as parseChecksum reads it
    const char* label; // the menu text (translated in the "Checksum" context)
};

// The everyday choices, in menu order; the first is none. The rest of the catalogue and other
// parameters are chosen by name or by parameters.
[[nodiscard]] std::span<const ChecksumChoice> checksumChoices();

// A checksum read from text, or the reason it cannot be, naming the part at fault.
struct ChecksumVerdict {
    std::optional<Checksum> checksum;
    QString error;
};

// Reads a key (see Checksum::key), a name or alias of the catalogue, or parameters written as
// the catalogue writes them: "width=16 poly=0x8005 init=0xffff refin=true refout=true
// xorout=0x0000", in any order, separated by spaces or commas. poly, init and xorout are hex
// (the 0x may be left out), width is decimal; check, residue and name, which the catalogue's
// lines also carry, are passed over. Case does not matter.
[[nodiscard]] ChecksumVerdict parseChecksum(QStringView text);

// The bytes of a send with its checksum: after the bytes, before the line ending that ends the
// send when one is chosen (the checksum covers every byte before it). An empty send stays
// empty; no checksum leaves the bytes as they are.
[[nodiscard]] QByteArray withChecksum(const QByteArray& sendBytes, QByteArrayView lineEnding,
                                      const Checksum& checksum, bool turnedRound);

// Whether a frame's last bytes are the checksum of the bytes before them. A frame that is no
// longer than its checksum holds no data to check, and fails.
[[nodiscard]] bool frameChecksumHolds(QByteArrayView frame, const Checksum& checksum,
                                      bool turnedRound);
