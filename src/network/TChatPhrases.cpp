#include "network/TChatPhrases.h"

#include <QFile>
#include <QSaveFile>

namespace karvel {

TChatPhrases::TChatPhrases(QString fileName) : fileName_(std::move(fileName)) {}

void TChatPhrases::Load() {
    messages_.clear();
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QString text = QString::fromLatin1(file.readAll());
    messages_ = text.split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too; a file written elsewhere may use LF alone.
    if (messages_.size() == 1) messages_ = text.split(QLatin1Char('\n'));
    for (QString& line : messages_) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    }
    if (!messages_.isEmpty() && messages_.last().isEmpty()) messages_.removeLast();
}

bool TChatPhrases::Add(const QString& text) {
    if (text.isEmpty() || messages_.contains(text, Qt::CaseInsensitive)) return false;
    messages_.append(text);
    Save();
    return true;
}

bool TChatPhrases::Remove(const QString& text) {
    for (int i = 0; i < messages_.size(); ++i) {
        if (messages_[i].compare(text, Qt::CaseInsensitive) != 0) continue;
        messages_.removeAt(i);
        Save();
        return true;
    }
    return false;
}

void TChatPhrases::Save() const {
    // Written to a temporary file and renamed, so a failed write keeps the old list.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly)) return;
    for (const QString& message : messages_) file.write(message.toLatin1() + "\r\n");
    file.commit();
}

}  // namespace karvel
