#pragma once

#include <QString>
#include <QStringList>

namespace karvel {

// The saved chat messages ("messages.txt" in the per-user data folder): one message a line, lines
// ended by CR LF, in the order they were added. The file is rewritten whole after each change.
class TChatPhrases {
public:
    explicit TChatPhrases(QString fileName);

    // A missing or unreadable file is an empty list.
    void Load();
    // Appends the text unless the list already holds it (letter case aside); true when added.
    bool Add(const QString& text);
    // Deletes the first entry equal to the text (letter case aside); true when one went.
    bool Remove(const QString& text);
    const QStringList& Messages() const { return messages_; }

private:
    void Save() const;

    QString fileName_;
    QStringList messages_;
};

}  // namespace karvel
