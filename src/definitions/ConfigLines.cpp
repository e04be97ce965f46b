#include "definitions/ConfigLines.h"

#include <QFile>
#include <utility>

#include "definitions/ValueConversions.h"
#include "platform/GameError.h"

namespace karvel {

QStringList LoadConfigFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(path);
    const QByteArray bytes = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.append(QString::fromLatin1(bytes.constData() + start, i - start));
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) lines.append(QString::fromLatin1(bytes.constData() + start, n - start));
    return lines;
}

namespace {
QString TrimControl(const QString& s) {
    qsizetype first = 0, last = s.size();
    while (first < last && s[first].unicode() <= 32) ++first;
    while (last > first && s[last - 1].unicode() <= 32) --last;
    return first == 0 && last == s.size() ? s : s.mid(first, last - first);
}
}  // namespace

void PrepareConfigLines(QStringList& lines) {
    // Kept lines move up in place: removing each dropped line on its own would copy the rest of the
    // list every time.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = TrimControl(lines[i]);
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        if (line.isEmpty() || comment == 0) continue;
        // The part before a comment is kept as it is: blanks before "//" stay in the value.
        if (comment > 0) line.truncate(comment);
        lines[kept++] = std::move(line);
    }
    lines.resize(kept);
}

QStringList LoadPreparedConfigFile(const QString& path) {
    QStringList lines = LoadConfigFile(path);
    PrepareConfigLines(lines);
    return lines;
}

bool ParseConfigLine(QStringView line, QStringView& name, QStringView& value, int& index) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    value = line.mid(eq + 1);
    const QStringView key = line.left(eq);
    const qsizetype open = key.indexOf(QLatin1Char('['));
    const qsizetype close = key.indexOf(QLatin1Char(']'));
    if (open >= 0 && close >= 0) {
        name = key.left(open);
        index = StrToIntStrict(close > open ? key.mid(open + 1, close - open - 1) : QStringView());
        return true;
    }
    if (key.isEmpty()) return false;
    name = key;
    index = -1;
    return true;
}

bool ParseConfigLine(const QString& line, QString& name, QString& value, int& index) {
    QStringView nameView, valueView;
    if (!ParseConfigLine(QStringView(line), nameView, valueView, index)) return false;
    name = nameView.toString();
    value = valueView.toString();
    return true;
}

void SplitNumberPair(const QString& text, int& first, int& second) {
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0) throw EConvertError(text);
    first = StrToIntStrict(text.left(comma));
    second = StrToIntStrict(text.mid(comma + 1));
}

std::vector<int> SplitIntegerList(const QString& text) {
    std::vector<int> numbers;
    if (text.isEmpty()) return numbers;
    for (const QString& item : text.split(QLatin1Char(','))) numbers.push_back(StrToIntStrict(item));
    return numbers;
}

}  // namespace karvel
