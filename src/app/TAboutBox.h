#pragma once

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QUrl>
#include <functional>

class QLabel;

namespace karvel {

// The About box: a borderless 340 x 254 picture with the version and two links. It serves as the
// splash screen while the main window is built and as the "About..." window. A click on the
// picture or the version closes it; the links open the project's web page and a new mail.
class TAboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 254;

    // Opens an address in the desktop's default program; tests put their own in.
    using TUrlOpener = std::function<bool(const QUrl&)>;

    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    // Splash: shown without blocking, painted at once (pending events run).
    void ShowSplash();
    // "About...": hides a splash still showing, then shows the box modally until it is closed.
    int ShowModal();

    void SetUrlOpener(TUrlOpener opener);

    QLabel* VersionLabel() const { return version_; }
    QLabel* WebLinkLabel() const { return webLink_; }
    QLabel* MailLinkLabel() const { return mailLink_; }

    // The picture under the labels, painted by us, at the given size and pixel ratio.
    static QImage PaintPicture(const QSize& size, qreal devicePixelRatio = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The picture is painted anew each time the box shows: a hidden box (the splash that has gone,
    // "About..." closed) keeps nothing of it.
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CentreOnScreen();
    QLabel* MakeLink(const QString& text, int x, int y);
    void OpenLink(const QUrl& url);

    QLabel* version_ = nullptr;
    QLabel* webLink_ = nullptr;
    QLabel* mailLink_ = nullptr;
    QPixmap picture_;  // while shown
    TUrlOpener opener_;
};

}  // namespace karvel
