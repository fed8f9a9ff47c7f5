#include "RtfCodePage.h"

#include <QMutex>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <memory>
#include <unordered_map>

namespace {

constexpr char16_t Replacement = 0xFFFD;
const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

// The name under which iconv knows a Windows or DOS code page number.
QByteArray IconvName(int number)
{
    switch (number) {
    case RtfCodePage::MacRoman:
        return QByteArrayLiteral("MACINTOSH");
    case 1361:
        return QByteArrayLiteral("JOHAB");
    default:
        return "CP" + QByteArray::number(number);
    }
}

// iconv converters are not to be shared between threads; each thread keeps its own, one per code page, for the
// two-byte characters that are decoded one by one.
class ThreadConverters
{
public:
    ~ThreadConverters()
    {
        for (const auto& [number, converter] : m_open) {
            if (converter != NoConverter) {
                iconv_close(converter);
            }
        }
    }

    iconv_t For(int number, const QByteArray& name)
    {
        auto found = m_open.find(number);
        if (found == m_open.end()) {
            found = m_open.emplace(number, iconv_open("UTF-16LE", name.constData())).first;
        }
        return found->second;
    }

private:
    std::unordered_map<int, iconv_t> m_open;
};

// Converts bytes to UTF-16 units. Empty: the bytes are no (complete) character. errorCode receives iconv's errno.
QString Convert(iconv_t converter, const char* bytes, size_t count, int& errorCode)
{
    errorCode = 0;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char in[4];
    std::memcpy(in, bytes, count);
    char* input = in;
    size_t inputLeft = count;
    char out[32];
    char* output = out;
    size_t outputLeft = sizeof out;
    if (iconv(converter, &input, &inputLeft, &output, &outputLeft) == static_cast<size_t>(-1)) {
        errorCode = errno;
        return QString();
    }
    // Some converters (Hebrew, Vietnamese) hold a character back in case a combining mark follows.
    if (iconv(converter, nullptr, nullptr, &output, &outputLeft) == static_cast<size_t>(-1)) {
        errorCode = errno;
        return QString();
    }
    QString text;
    const auto* units = reinterpret_cast<const unsigned char*>(out);
    for (size_t i = 0; i + 1 < sizeof out - outputLeft; i += 2) {
        text.append(QChar(static_cast<char16_t>(units[i] | (units[i + 1] << 8))));
    }
    return text;
}

} // namespace

int RtfCodePage::ForCharset(int charset)
{
    // The character sets of the font table, as RTF numbers them; the others (default, symbol) follow the document.
    switch (charset) {
    case 77:
        return MacRoman;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

const RtfCodePage& RtfCodePage::Of(int codePage)
{
    static QMutex mutex;
    static std::map<int, std::unique_ptr<RtfCodePage>> made;
    static std::map<int, const RtfCodePage*> unknown;
    const QMutexLocker lock(&mutex);
    if (const auto found = made.find(codePage); found != made.end()) {
        return *found->second;
    }
    if (const auto found = unknown.find(codePage); found != unknown.end()) {
        return *found->second;
    }
    // Code page numbers are 16-bit; anything else cannot name one, and need not be remembered either.
    if (codePage > 0 && codePage <= 0xFFFF) {
        std::unique_ptr<RtfCodePage> page(new RtfCodePage(codePage, IconvName(codePage)));
        if (page->Fill()) {
            return *made.emplace(codePage, std::move(page)).first->second;
        }
    }
    auto fallback = made.find(Windows1252);
    if (fallback == made.end()) {
        std::unique_ptr<RtfCodePage> page(new RtfCodePage(Windows1252, IconvName(Windows1252)));
        if (!page->Fill()) {
            // Without the C library's code page modules, Latin-1 keeps most Western text readable.
            for (int byte = 0; byte < 256; ++byte) {
                page->m_single[byte] = static_cast<char16_t>(byte);
                page->m_lead[byte] = false;
            }
        }
        fallback = made.emplace(Windows1252, std::move(page)).first;
    }
    if (codePage > 0 && codePage <= 0xFFFF) {
        unknown.emplace(codePage, fallback->second.get());
    }
    return *fallback->second;
}

RtfCodePage::RtfCodePage(int number, QByteArray iconvName) : m_number(number), m_iconvName(std::move(iconvName))
{
    for (int byte = 0; byte < 256; ++byte) {
        m_single[byte] = byte < 0x80 ? static_cast<char16_t>(byte) : Replacement;
        m_lead[byte] = false;
    }
}

// Asks iconv for every byte above ASCII once: a character, the start of a two-byte one, or nothing. False when
// iconv does not know the code page.
bool RtfCodePage::Fill()
{
    const iconv_t converter = iconv_open("UTF-16LE", m_iconvName.constData());
    if (converter == NoConverter) {
        return false;
    }
    for (int byte = 0x80; byte < 256; ++byte) {
        const char in = static_cast<char>(byte);
        int errorCode = 0;
        const QString text = Convert(converter, &in, 1, errorCode);
        if (errorCode == EINVAL) {
            m_lead[byte] = true;
        } else if (text.size() == 1) {
            m_single[byte] = text.at(0).unicode();
        }
    }
    iconv_close(converter);
    return true;
}

QString RtfCodePage::DecodePair(unsigned char lead, unsigned char trail) const
{
    thread_local ThreadConverters converters;
    const iconv_t converter = converters.For(m_number, m_iconvName);
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    int errorCode = 0;
    const QString text = converter != NoConverter ? Convert(converter, pair, 2, errorCode) : QString();
    return text.isEmpty() ? QString(QChar(Replacement)) : text;
}
