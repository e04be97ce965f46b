#include <gtest/gtest.h>

#include "platform/TWindows1252.h"

namespace karvel {
namespace {

TEST(Windows1252, EncodesDecodesAndMarksWhatItCannotCarry) {
    struct Case {
        const char* text;  // UTF-8
        QByteArray bytes;
    };
    const Case cases[] = {
        {"Ann", "Ann"},   {"Zoë ß", "Zo\xeb \xdf"}, {"€„…‰Œœ™Ÿ", "\x80\x84\x85\x89\x8c\x9c\x99\x9f"},
        {"Жора", "????"}, {"ok 🙂!", "ok ?!"},  // one mark for a character beyond the 16-bit range
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(TWindows1252::Encode(text), c.bytes) << c.text;
        const bool carried = !c.bytes.contains('?');
        EXPECT_EQ(TWindows1252::FirstMissing(text) == 0, carried) << c.text;
        if (carried) {
            EXPECT_EQ(TWindows1252::Decode(c.bytes), text) << c.text;
        }
    }
    // The unassigned bytes read as the control characters of their number, and do not travel back.
    EXPECT_EQ(TWindows1252::Decode("\x81\x8d\x8f\x90\x9d"), QString::fromUtf16(u"\u0081\u008d\u008f\u0090\u009d"));
    EXPECT_FALSE(TWindows1252::Holds(0x81));
    EXPECT_EQ(TWindows1252::FirstMissing(QString::fromUtf8("aЖb")), U'Ж');
}

TEST(Windows1252, ReadsUtf8WhenItIsValidElseTheCodePage) {
    EXPECT_EQ(TWindows1252::DecodeUtf8OrAnsi("Gr\xc3\xbc\xc3\x9f"
                                             "e"),
              QString::fromUtf8("Grüße"));
    EXPECT_EQ(TWindows1252::DecodeUtf8OrAnsi("\xef\xbb\xbfhi"), QStringLiteral("hi"));
    EXPECT_EQ(TWindows1252::DecodeUtf8OrAnsi("Gr\xfc\xdf"
                                             "e \x80"),
              QString::fromUtf8("Grüße €"));
    // Cut inside a sequence: not UTF-8.
    EXPECT_EQ(TWindows1252::DecodeUtf8OrAnsi("ab\xc3"), QString::fromUtf8("abÃ"));
}

}  // namespace
}  // namespace karvel
