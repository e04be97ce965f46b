#include "network/TChatPhrases.h"

#include <QFile>

#include "platform/GameError.h"
#include "platform/TWholeFile.h"
#include "platform/TWindows1252.h"

namespace karvel {

TChatPhrases::TChatPhrases(QString fileName) : fileName_(std::move(fileName)) {}

namespace {

bool IsMessage(const QString& line) {
    if (line.isEmpty() || line.size() > TChatPhrases::MaxLength) return false;
    for (const QChar c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

}  // namespace

void TChatPhrases::Load() {
    messages_.clear();
    problem_.clear();
    QFile file(fileName_);
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        problem_ = QStringLiteral("The saved messages file %1 cannot be read: %2").arg(fileName_, file.errorString());
        return;
    }
    QByteArray bytes = file.read(MaxFileBytes + 1);
    bool partial = file.error() != QFileDevice::NoError;
    if (bytes.size() > MaxFileBytes) {
        // Only whole lines of what fits.
        bytes.truncate(bytes.lastIndexOf('\n', MaxFileBytes - 1) + 1);
        partial = true;
    }
    // Written by this game as UTF-8; an older list, or one written by hand, may be Windows-1252.
    const QString text = TWindows1252::DecodeUtf8OrAnsi(bytes);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too; a file written elsewhere may use LF alone.
    if (lines.size() == 1) lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (const QString& line : lines) {
        if (!IsMessage(line) || messages_.size() >= MaxMessages) {
            // An empty line is no loss; anything else would be on a rewrite.
            partial = partial || !line.isEmpty();
            continue;
        }
        messages_.append(line);
    }
    if (partial)
        problem_ = QStringLiteral(
                       "The saved messages file %1 holds more than a list of up to %2 messages of one line "
                       "each: the list shows what reads as messages, and the file is left as it is")
                       .arg(fileName_)
                       .arg(MaxMessages);
}

void TChatPhrases::CheckWritable() const {
    if (!problem_.isEmpty()) throw EGameError(QStringLiteral("The saved messages are not changed. ") + problem_);
}

bool TChatPhrases::Add(const QString& text) {
    if (text.isEmpty() || messages_.contains(text, Qt::CaseInsensitive)) return false;
    CheckWritable();
    messages_.append(text);
    try {
        Save();
    } catch (const EGameError&) {
        messages_.removeLast();
        throw;
    }
    return true;
}

bool TChatPhrases::Remove(const QString& text) {
    for (int i = 0; i < messages_.size(); ++i) {
        if (messages_[i].compare(text, Qt::CaseInsensitive) != 0) continue;
        CheckWritable();
        const QString removed = messages_.takeAt(i);
        try {
            Save();
        } catch (const EGameError&) {
            messages_.insert(i, removed);
            throw;
        }
        return true;
    }
    return false;
}

void TChatPhrases::Save() const {
    // Written beside and renamed, so a failed write keeps the old list.
    QByteArray bytes;
    for (const QString& message : messages_) bytes += message.toUtf8() + "\r\n";
    TWholeFile::Write(fileName_, bytes);
}

}  // namespace karvel
