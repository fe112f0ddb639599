#include "Texts.h"

#include <QString>

#include <optional>

namespace {

// The text as Qt's string, or nullopt where it is not valid UTF-8: Qt would
// put U+FFFD for each bad sequence, and texts that differ only there would
// then come back as one.
std::optional<QString> decoded(const String &text)
{
    const QByteArray bytes = QByteArray::fromRawData(text.data(), qsizetype(text.size()));
    QString decodedText = QString::fromUtf8(bytes);
    if (decodedText.toUtf8() != bytes)
        return std::nullopt;
    return decodedText;
}

} // namespace

String Trimmed(const String &text)
{
    const std::optional<QString> decodedText = decoded(text);
    return decodedText ? decodedText->trimmed().toStdString() : text;
}

String Composed(const String &text)
{
    const std::optional<QString> decodedText = decoded(text);
    return decodedText ? decodedText->normalized(QString::NormalizationForm_C).toStdString() : text;
}
