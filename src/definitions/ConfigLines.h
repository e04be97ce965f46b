#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace karvel {

// The key=value text every definition file of a skin is written in.

// Loads a file as single-byte text split at CR LF, CR or LF. Raises EFOpenError when it cannot be read.
QStringList LoadConfigFile(const QString& path);
// Trims every line, cuts "//" comments, drops empty lines. "//" inside a value cuts it too.
void PrepareConfigLines(QStringList& lines);
// LoadConfigFile followed by PrepareConfigLines.
QStringList LoadPreparedConfigFile(const QString& path);

// Splits "name[index]=value". False when the line has no "=" or no name. index is -1 without
// brackets; a bracket text that is not an integer raises EConvertError.
bool ParseConfigLine(const QString& line, QString& name, QString& value, int& index);
// The same, with name and value left as views into line: for readers of long files.
bool ParseConfigLine(QStringView line, QStringView& name, QStringView& value, int& index);

// "row,column" into its two integers; raises EConvertError on anything else.
void SplitNumberPair(const QString& text, int& first, int& second);
// "a,b,c" into integers; an empty text gives an empty list; raises EConvertError on a bad entry.
std::vector<int> SplitIntegerList(const QString& text);

}  // namespace karvel
