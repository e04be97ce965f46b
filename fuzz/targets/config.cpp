// The key=value reader: line preparation, parsing, values taken by name, number lists.
#include "FuzzSupport.h"
#include "definitions/ConfigLines.h"
#include "definitions/TConfigurationParameters.h"
#include "platform/GameError.h"

KARVEL_FUZZ_TARGET(config) {
    using namespace karvel;
    const QString path = fuzz::WriteScratch(QStringLiteral("config.cfg"), data, size);
    try {
        const QStringList lines = LoadPreparedConfigFile(path);
        for (const QString& line : lines) {
            QString name, value;
            int index = 0;
            if (!ParseConfigLine(line, name, value, index)) continue;
            int first = 0, second = 0;
            SplitNumberPair(value, first, second);
            (void)SplitIntegerList(value);
        }
        TConfigurationParameters params(path);
        for (const char* key : {"name", "skin", "value", "x"}) (void)params.TakeValue(QString::fromLatin1(key));
    } catch (const EGameError&) {}
    return 0;
}
