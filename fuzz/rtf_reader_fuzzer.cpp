// The RTF reader on arbitrary bytes. Besides what the sanitizers catch, it checks what must hold for any input:
// the text is valid UTF-16, the plain-text path gives the text of the styled path, the writer's output is 7-bit
// ASCII, and writing what was read is stable (reading and writing it again gives the same bytes).
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/StyledText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_rtf_reader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const StyledText text = RtfReader::Read(rtf);
    if (!text.PlainText().isValidUtf16()) {
        Fail("the reader made text with a surrogate half alone");
    }
    if (RtfReader::ReadPlainText(rtf) != text.PlainText()) {
        Fail("the plain-text reader and the styled reader disagree");
    }
    const QByteArray written = RtfWriter::Write(text);
    for (const char byte : written) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            Fail("the writer wrote a byte beyond ASCII");
        }
    }
    if (RtfWriter::Write(RtfReader::Read(written)) != written) {
        Fail("writing what was read is not stable");
    }
    return 0;
}
