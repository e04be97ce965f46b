#pragma once

#include <QString>
#include <QStringList>

namespace karvel {

// The saved chat messages ("messages.txt" in the per-user data folder): one message a line, lines
// ended by CR LF, in the order they were added. The file is rewritten whole after each change, in
// UTF-8; it is read as UTF-8 when it is valid UTF-8, else as Windows-1252 (an older list).
//
// The file is the player's: one that holds more than such a list (binary bytes, lines longer than a
// chat line, too many lines, a huge file) shows what reads as messages and is never rewritten,
// since writing the shown part back would lose the rest.
class TChatPhrases {
public:
    static constexpr int MaxMessages = 1000;
    static constexpr int MaxLength = 255;  // the chat input's limit
    static constexpr qint64 MaxFileBytes = 256 * 1024;

    explicit TChatPhrases(QString fileName);

    // A missing file is an empty list; see Problem() for one that could not be read whole.
    void Load();
    // Appends the text unless the list already holds it (letter case aside); true when added.
    // Raises EGameError, with the list unchanged, when the file cannot be written or is not ours
    // to rewrite.
    bool Add(const QString& text);
    // Deletes the first entry equal to the text (letter case aside); true when one went. Raises as
    // Add does.
    bool Remove(const QString& text);
    const QStringList& Messages() const { return messages_; }
    // Why the last Load showed only a part of the file, or could not read it; empty when it read
    // the whole file or there was none.
    const QString& Problem() const { return problem_; }

private:
    void Save() const;
    void CheckWritable() const;

    QString fileName_;
    QStringList messages_;
    QString problem_;
};

}  // namespace karvel
