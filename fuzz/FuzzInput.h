#pragma once

// What the round-trip fuzz targets share: the input cut into text pieces, and the way a failed check ends the run.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace FuzzInput {

// Ends the run with the name of the target and the check that failed; libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* target, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", target, what);
    std::abort();
}

inline QByteArray Bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// UTF-8 as text, a byte-order mark at the start kept as the character it is (invalid bytes become U+FFFD, so the
// text is always valid UTF-16).
inline QString Text(const QByteArray& utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8);
}

// The input cut at every separator byte into at most limit pieces of text; a corpus file stays readable that way.
inline QList<QString> Pieces(const QByteArray& input, qsizetype limit, char separator = '\0')
{
    QList<QString> pieces;
    for (const QByteArray& piece : input.split(separator)) {
        if (pieces.size() == limit) {
            break;
        }
        pieces.append(Text(piece));
    }
    return pieces;
}

} // namespace FuzzInput
