#include "presentation/TSoundPlayer.h"

#include <QApplication>
#include <QFile>
#include <QSoundEffect>
#include <QUrl>
#include <array>

#include "platform/PackageFileResolver.h"

namespace karvel {

namespace {
constexpr std::array<const char*, TSoundPlayer::kCueCount> kCueFiles{
    "seted.wav", "setalll.wav", "setallr.wav", "emptyl.wav", "emptyr.wav", "minel.wav",
    "miner.wav", "mineset.wav", "hitl.wav",    "hitr.wav",   "killl.wav",  "killr.wav",
    "win.wav",   "lose.wav",    "error.wav",   "info.wav"};

// Enough of a look to tell a wave file from anything else without decoding it.
bool LooksLikeWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(12);
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}
}  // namespace

TQtSoundBackEnd::TQtSoundBackEnd() = default;
TQtSoundBackEnd::~TQtSoundBackEnd() = default;

void TQtSoundBackEnd::Play(const QString& path) {
    // Made at the first cue, so a game with sound off never opens the audio system.
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(path));
    effect_->play();
}

void TQtSoundBackEnd::Stop() {
    if (effect_) effect_->stop();
}

void TQtSoundBackEnd::Beep() {
    QApplication::beep();
}

QString TSoundPlayer::CueFile(int cue) {
    if (cue < 0 || cue >= kCueCount) return QString();
    return QString::fromLatin1(kCueFiles[static_cast<size_t>(cue)]);
}

TSoundPlayer::TSoundPlayer(std::unique_ptr<TSoundBackEnd> backEnd) : backEnd_(std::move(backEnd)) {
    if (!backEnd_) backEnd_ = std::make_unique<TQtSoundBackEnd>();
}

TSoundPlayer::~TSoundPlayer() = default;

void TSoundPlayer::PlaySoundCue(int cue) {
    const QString name = CueFile(cue);
    if (name.isEmpty()) return;
    PlaySoundFile(name, enabled_);
}

void TSoundPlayer::PlaySoundFile(const QString& name, bool enabled) {
    if (!enabled) return;
    const QString path = PackageFileResolver::Resolve(folder_, name);
    if (path.isEmpty() || !LooksLikeWave(path)) {
        // The default sound replaces the cue that plays, as a new cue would.
        backEnd_->Stop();
        backEnd_->Beep();
        return;
    }
    backEnd_->Play(path);
}

}  // namespace karvel
