/*
 * Drives the Internet settings dialog and its settings object against an in-memory store. A test
 * fills the store, shows the dialog, works its fields and buttons, then compares the store, the
 * settings and the dialog result. The stored texts must be in place before the dialog is shown,
 * because that is when they are read. OK writes to both the store and the settings, while Cancel
 * leaves the store alone. One test loads the settings straight from the store, where slightly
 * different rules hold.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

#include "ChooserTestBed.h"
#include "network/TConfigurationForm.h"
#include "network/TInternetSettings.h"
#include "platform/HandlerGuard.h"
#include "presentation/TDialogPicButton.h"

using namespace karvel;
using namespace karvel::test;

namespace {

// The settings store as the dialog sees it: names and texts.
struct Store {
    QMap<QString, QString> values;
    QStringList writes;
    TInternetSettings::ValueReader Reader() {
        // A name that was never stored reads as an empty string. The closure holds a pointer to
        // this Store, which must stay in place while the closure is in use.
        return [this](const QString& name) { return values.value(name); };
    }
    TInternetSettings::ValueWriter Writer() {
        return [this](const QString& name, const QString& text) {
            values[name] = text;
            // Names are logged in call order with repeats kept, so rewriting the same value still
            // shows up as a write.
            writes << name;
        };
    }
};

struct ConfigDialog {
    Store store;
    TInternetSettings settings;
    std::unique_ptr<TConfigurationForm> form;
    TInternetSettingsSkin skin = StandardInternetSettings();

    ConfigDialog() {
        EnsureApplication();
        form = std::make_unique<TConfigurationForm>(settings, store.Reader(), store.Writer());
        form->ApplySkin(skin);
    }
};

// isHidden looks at the widget's own flag and isEnabledTo stops at the parent, so the answer does
// not depend on whether the dialog itself is on screen or enabled.
bool ShownAndUsable(const QWidget* w) { return !w->isHidden() && w->isEnabledTo(w->parentWidget()); }

QColor Base(const QLineEdit* edit) { return edit->palette().color(QPalette::Active, QPalette::Base); }

}  // namespace

TEST(ConfigurationForm, ShowingBuildsTheLooksFromTheStoredValues) {
    // The proxy is on only when the host is filled and the flag is exactly 1; the second row has
    // the flag but no host and comes out off. Other texts, such as yes or true, count as off.
    const struct {
        QString proxy, port, useProxy, haveIP;
        bool proxyOn, haveIPOn;
        QString shownHost;
    } cases[] = {
        {"", "", "", "", false, false, "kept"},
        {"", "8080", "1", "1", false, true, "kept"},  // no host: the proxy shows off
        {"proxy.lan", "3128", "1", "0", true, false, "proxy.lan"},
        {"proxy.lan", "3128", "0", "1", false, true, "proxy.lan"},  // host shown greyed out
        {"proxy.lan", "3128", "yes", "true", false, false, "proxy.lan"},
    };
    for (const auto& c : cases) {
        ConfigDialog d;
        d.form->ProxyServerEdit()->setText("kept");
        d.store.values = {{"Proxy", c.proxy}, {"Proxy port", c.port}, {"Use proxy", c.useProxy}, {"Have IP", c.haveIP}};
        d.form->show();  // FormShow runs as the dialog opens
        const std::string label = (c.proxy + "/" + c.useProxy + "/" + c.haveIP).toStdString();
        EXPECT_EQ(d.form->ProxyOn(), c.proxyOn) << label;
        EXPECT_EQ(ShownAndUsable(d.form->CheckProxyPicButton()), c.proxyOn) << label;
        EXPECT_EQ(ShownAndUsable(d.form->UncheckProxyPicButton()), !c.proxyOn) << label;
        EXPECT_EQ(ShownAndUsable(d.form->CheckHaveIPPicButton()), c.haveIPOn) << label;
        EXPECT_EQ(ShownAndUsable(d.form->UncheckHaveIPPicButton()), !c.haveIPOn) << label;
        EXPECT_EQ(d.form->ProxyServerEdit()->text(), c.shownHost) << label;
        EXPECT_EQ(d.form->ProxyServerEdit()->isEnabled(), c.proxyOn) << label;
        EXPECT_EQ(Base(d.form->ProxyPortEdit()), c.proxyOn ? d.skin.proxyPort.colour : QColor(192, 192, 192)) << label;
        EXPECT_EQ(Base(d.form->ProxyServerEdit()), c.proxyOn ? d.skin.proxyServer.colour : QColor(192, 192, 192));
        d.form->hide();
    }
}

TEST(ConfigurationForm, OkAppliesAndStoresTheFourValues) {
    // usedHost and usedPort are what the settings object holds afterwards. They part from the
    // stored texts when the proxy is off: the third row stores proxy.lan and 3128 but uses an
    // empty host and port 0.
    const struct {
        bool proxyOn, haveIPOn;
        QString host, port;
        QString storedPort, useProxy, haveIP;
        QString usedHost;
        int usedPort;
    } cases[] = {
        {true, false, "proxy.lan", "3128", "3128", "1", "0", "proxy.lan", 3128},
        {true, true, "proxy.lan", "", "0", "1", "1", "proxy.lan", 0},  // an empty port becomes 0
        {false, true, "proxy.lan", "3128", "3128", "0", "1", "", 0},   // the host is stored all the same
    };
    for (const auto& c : cases) {
        ConfigDialog d;
        // Starting from a set proxy shows that OK with the proxy off clears the old host and port
        // instead of leaving them.
        d.settings.SetProxy("old.host", 1);
        d.form->show();
        d.form->ProxyServerEdit()->setText(c.host);
        d.form->ProxyPortEdit()->setText(c.port);
        // The empty store opens the dialog with both switches off. The Uncheck buttons are the
        // ones shown then, so clicking one turns its switch on.
        if (c.proxyOn) d.form->UncheckProxyPicButtonClick();
        if (c.haveIPOn) d.form->UncheckHaveIPPicButtonClick();
        d.form->OkPikButtonClick();
        const std::string label = (c.host + ":" + c.port).toStdString();
        EXPECT_EQ(d.store.writes, (QStringList{"Proxy", "Proxy port", "Use proxy", "Have IP"})) << label;
        EXPECT_EQ(d.store.values["Proxy"], c.host);
        EXPECT_EQ(d.store.values["Proxy port"], c.storedPort) << label;
        EXPECT_EQ(d.store.values["Use proxy"], c.useProxy);
        EXPECT_EQ(d.store.values["Have IP"], c.haveIP);
        EXPECT_EQ(d.settings.ProxyHost(), c.usedHost);
        EXPECT_EQ(d.settings.ProxyPort(), c.usedPort);
        EXPECT_EQ(d.settings.HaveIP(), c.haveIPOn ? 1 : 0);
        EXPECT_EQ(d.form->result(), 1);
        EXPECT_FALSE(d.form->isVisible());
    }
}

TEST(ConfigurationForm, PortThatIsNotANumberKeepsTheDialogOpenAndStoresNothing) {
    ConfigDialog d;
    QStringList errors;
    SetErrorPresenter([&](const QString& message) { errors << message; });
    d.form->show();
    d.form->UncheckProxyPicButtonClick();
    d.form->ProxyServerEdit()->setText("proxy.lan");
    d.form->ProxyPortEdit()->setText("80a");
    // A real click is sent, so the conversion error passes through the button's handler and ends
    // at the presenter instead of in the test.
    QTest::mouseClick(d.form->OkPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    // The presenter refers to the local list, so it is taken out before that list goes away; no
    // fatal assertion may stand between the two calls.
    SetErrorPresenter({});
    EXPECT_EQ(errors, QStringList{"'80a' is not a valid integer value"});
    // The host is good and would be written first, so an empty log means the port is converted
    // before anything is stored.
    EXPECT_TRUE(d.store.writes.isEmpty());
    EXPECT_TRUE(d.form->isVisible());
    EXPECT_TRUE(d.settings.ProxyHost().isEmpty());
}

TEST(ConfigurationForm, CancelChangesNothingAndThePortTakesFourCharacters) {
    ConfigDialog d;
    QStringList topics;
    d.form->SetHelp([&](const QString& topic) { topics << topic; });
    d.store.values = {{"Proxy", "proxy.lan"}, {"Proxy port", "3128"}, {"Use proxy", "1"}};
    d.form->show();
    d.form->ProxyPortEdit()->clear();
    // Six typed digits stop at 1234, so 9999 is the highest port that can be typed.
    QTest::keyClicks(d.form->ProxyPortEdit(), "123456");
    EXPECT_EQ(d.form->ProxyPortEdit()->text(), "1234");

    QTest::mouseClick(d.form->HelpPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(topics, QStringList{"karvel.chm::/internet.htm"});
    QTest::mouseClick(d.form->CheckProxyPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(d.form->ProxyOn());
    QTest::mouseClick(d.form->CancelPicButton(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(d.form->result(), 2);
    EXPECT_TRUE(d.store.writes.isEmpty());

    // The next showing comes from the stored values again.
    d.form->show();
    EXPECT_TRUE(d.form->ProxyOn());
    EXPECT_EQ(d.form->ProxyPortEdit()->text(), "3128");
}

TEST(InternetSettings, SkinTimeLoadingTakesTheProxyOnlyWhenItIsSetAndInUse) {
    // Host and port are taken together or not at all: 31x spoils the port, so old.host and 7 both
    // stay. Have IP is judged apart from the proxy; an empty text keeps the 1 set before, while 0
    // and 2 both give 0.
    const struct {
        QString proxy, port, useProxy, haveIP;
        QString host;
        int port_;
        int haveIPAfter;
    } cases[] = {
        {"proxy.lan", "3128", "1", "1", "proxy.lan", 3128, 1},
        {"", "3128", "1", "1", "old.host", 7, 1},           // no host: the proxy is left as it was
        {"proxy.lan", "3128", "0", "0", "old.host", 7, 0},  // not in use
        {"proxy.lan", "31x", "1", "", "old.host", 7, 1},    // a port that does not read; Have IP kept
        {"proxy.lan", "0", "1", "01", "proxy.lan", 0, 1},
        {"proxy.lan", "8080", "1", "2", "proxy.lan", 8080, 0},
    };
    for (const auto& c : cases) {
        Store store;
        store.values = {{"Proxy", c.proxy}, {"Proxy port", c.port}, {"Use proxy", c.useProxy}, {"Have IP", c.haveIP}};
        TInternetSettings settings;
        settings.SetProxy("old.host", 7);
        settings.SetHaveIP(1);
        settings.LoadStored(store.Reader());
        const std::string label = (c.proxy + ":" + c.port + "/" + c.useProxy + "/" + c.haveIP).toStdString();
        EXPECT_EQ(settings.ProxyHost(), c.host) << label;
        EXPECT_EQ(settings.ProxyPort(), c.port_) << label;
        EXPECT_EQ(settings.HaveIP(), c.haveIPAfter) << label;
    }
}

// The server field says what it is: its name sits at its left inside the field's box, in the
// field's own colour, and the address takes the rest of the row.
TEST(ConfigurationForm, TheServerFieldIsNamedInsideItsBox) {
    ConfigDialog d;
    const QLabel* name = d.form->ServerAddressLabel();
    const QLineEdit* address = d.form->ServerAddressEdit();
    EXPECT_EQ(name->text(), QStringLiteral("Karvel server:"));
    EXPECT_EQ(name->buddy(), address);
    EXPECT_EQ(name->geometry().top(), address->geometry().top());
    EXPECT_EQ(name->height(), address->height());
    // QRect::right() is the last column inside the rectangle, so the neighbour begins one further
    // on.
    EXPECT_EQ(name->geometry().right() + 1, address->x());
    const QRect row = d.skin.proxyServer.bounds.united(d.skin.proxyPort.bounds);
    EXPECT_EQ(name->x(), row.left());
    EXPECT_EQ(address->geometry().right(), row.right());
    EXPECT_GE(name->width(), name->fontMetrics().horizontalAdvance(name->text()));
    EXPECT_EQ(name->palette().color(QPalette::Window), d.skin.proxyServer.colour);
}

TEST(ConfigurationForm, EnterInAFieldIsOkAndTheFocusStartsInTheFirstField) {
    ConfigDialog d;
    d.form->show();
    QApplication::setActiveWindow(d.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.form.get()));
    EXPECT_EQ(d.form->DefaultButton(), d.form->OkPicButton());
    EXPECT_NE(d.form->focusWidget(), d.form->OkPicButton()) << "typing starts in a field";
    d.form->ProxyServerEdit()->setFocus();
    // The key goes to the field, not the button, so result 1 shows that Return reaches the default
    // button. The port is empty here, which converts to 0 without an error.
    QTest::keyClick(d.form->ProxyServerEdit(), Qt::Key_Return);
    EXPECT_FALSE(d.form->isVisible());
    EXPECT_EQ(d.form->result(), 1);
}
