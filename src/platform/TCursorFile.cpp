#include "platform/TCursorFile.h"

#include <QFile>
#include <QPixmap>
#include <algorithm>

#include "platform/CursorImageDecoder.h"
#include "platform/LittleEndianReader.h"

namespace karvel {

namespace {

constexpr std::uint32_t kFramesAreCursors = 0x1;  // anih flag: frames are cursor/icon files
constexpr int kHeaderBytes = 36;
// A rate of 0 would run the step timer flat out and very long ones are surely damage.
constexpr int kMinJiffies = 1;
constexpr int kMaxJiffies = 60 * 60 * 10;

QString TagText(const QByteArray& tag) {
    QString text;
    for (char c : tag) text += (c >= 0x20 && c < 0x7f) ? QChar(c) : QChar('?');
    return text;
}

}  // namespace

bool TCursorFile::Fail(const QString& message) {
    error_ = message;
    animated_ = false;
    frames_.clear();
    steps_.clear();
    return false;
}

bool TCursorFile::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Fail(QStringLiteral("Cannot open file %1").arg(path));
    if (file.size() > kMaxFileBytes) return Fail(QStringLiteral("%1 bytes is too large for a cursor").arg(file.size()));
    return LoadFromData(file.readAll());
}

bool TCursorFile::LoadFromData(const QByteArray& data) {
    error_.clear();
    animated_ = false;
    frames_.clear();
    steps_.clear();
    if (data.startsWith("RIFF")) return ParseAnimated(data);

    TCursorFrame frame;
    QString error;
    if (!CursorImageDecoder::Decode(data, &frame, &error)) return Fail(error);
    frames_.push_back(frame);
    steps_.push_back({0, 0});
    return true;
}

bool TCursorFile::ParseAnimated(const QByteArray& data) {
    const LittleEndianReader in(data);
    if (!in.Holds(0, 12)) return Fail(QStringLiteral("too short for an animated cursor (%1 bytes)").arg(in.Size()));
    const std::int64_t riffSize = in.U32(4);
    if (!in.Holds(8, riffSize))
        return Fail(QStringLiteral("RIFF chunk of %1 bytes runs past the end of the file (%2 bytes)")
                        .arg(riffSize)
                        .arg(in.Size()));
    if (!in.TagAt(8, "ACON"))
        return Fail(QStringLiteral("RIFF file of form '%1' is not an animated cursor").arg(TagText(in.Slice(8, 4))));
    const std::int64_t end = 8 + riffSize;

    bool haveHeader = false;
    std::int64_t frameCount = 0, stepCount = 0, defaultRate = 0, flags = 0;
    std::int64_t rateOffset = -1, rateSize = 0, seqOffset = -1, seqSize = 0;
    bool haveFrameList = false;
    std::vector<TCursorFrame> frames;

    for (std::int64_t pos = 12; pos + 8 <= end;) {
        const QByteArray tag = in.Slice(pos, 4);
        const std::int64_t size = in.U32(pos + 4);
        const std::int64_t body = pos + 8;
        if (size > end - body)
            return Fail(QStringLiteral("chunk '%1' at offset %2 claims %3 bytes, past the end of the file")
                            .arg(TagText(tag))
                            .arg(pos)
                            .arg(size));
        if (tag == "anih") {
            if (size < kHeaderBytes)
                return Fail(QStringLiteral("'anih' header of %1 bytes is shorter than %2").arg(size).arg(kHeaderBytes));
            haveHeader = true;
            frameCount = in.U32(body + 4);
            stepCount = in.U32(body + 8);
            defaultRate = in.U32(body + 28);
            flags = in.U32(body + 32);
        } else if (tag == "rate") {
            rateOffset = body;
            rateSize = size;
        } else if (tag == "seq ") {
            seqOffset = body;
            seqSize = size;
        } else if (tag == "LIST" && size >= 4 && in.TagAt(body, "fram")) {
            haveFrameList = true;
            const std::int64_t listEnd = body + size;
            for (std::int64_t sub = body + 4; sub + 8 <= listEnd;) {
                const std::int64_t subSize = in.U32(sub + 4);
                if (subSize > listEnd - (sub + 8))
                    return Fail(QStringLiteral("frame chunk at offset %1 claims %2 bytes, past the end of its list")
                                    .arg(sub)
                                    .arg(subSize));
                if (in.TagAt(sub, "icon")) {
                    if (static_cast<int>(frames.size()) >= kMaxFrames)
                        return Fail(QStringLiteral("more than %1 frames").arg(kMaxFrames));
                    TCursorFrame frame;
                    QString error;
                    if (!CursorImageDecoder::Decode(in.Slice(sub + 8, subSize), &frame, &error))
                        return Fail(QStringLiteral("frame %1: %2").arg(frames.size()).arg(error));
                    frames.push_back(frame);
                }
                sub += 8 + subSize + (subSize & 1);  // chunks are padded to an even length
            }
        }
        pos = body + size + (size & 1);
    }

    if (!haveHeader) return Fail(QStringLiteral("no 'anih' header"));
    if (frameCount < 1 || frameCount > kMaxFrames)
        return Fail(QStringLiteral("header announces %1 frames (1 to %2 allowed)").arg(frameCount).arg(kMaxFrames));
    if (stepCount < 1 || stepCount > kMaxSteps)
        return Fail(QStringLiteral("header announces %1 steps (1 to %2 allowed)").arg(stepCount).arg(kMaxSteps));
    if (!(flags & kFramesAreCursors)) return Fail(QStringLiteral("frames stored as raw bitmaps are not supported"));
    if (!haveFrameList) return Fail(QStringLiteral("no 'fram' list of frames"));
    if (static_cast<std::int64_t>(frames.size()) < frameCount)
        return Fail(QStringLiteral("header announces %1 frames, the file holds %2").arg(frameCount).arg(frames.size()));
    frames.resize(static_cast<std::size_t>(frameCount));
    if (rateOffset >= 0 && rateSize < 4 * stepCount)
        return Fail(QStringLiteral("'rate' chunk of %1 bytes is too short for %2 steps").arg(rateSize).arg(stepCount));
    if (seqOffset >= 0 && seqSize < 4 * stepCount)
        return Fail(QStringLiteral("'seq ' chunk of %1 bytes is too short for %2 steps").arg(seqSize).arg(stepCount));
    if (seqOffset < 0 && stepCount > frameCount)
        return Fail(QStringLiteral("%1 steps but only %2 frames and no sequence").arg(stepCount).arg(frameCount));

    std::vector<Step> steps;
    for (std::int64_t i = 0; i < stepCount; ++i) {
        const std::int64_t frame = seqOffset >= 0 ? in.U32(seqOffset + 4 * i) : i;
        if (frame >= frameCount)
            return Fail(QStringLiteral("step %1 shows frame %2 of %3").arg(i).arg(frame).arg(frameCount));
        const std::int64_t jiffies = rateOffset >= 0 ? in.U32(rateOffset + 4 * i) : defaultRate;
        steps.push_back(
            {static_cast<int>(frame), static_cast<int>(std::clamp<std::int64_t>(jiffies, kMinJiffies, kMaxJiffies))});
    }

    animated_ = true;
    frames_ = std::move(frames);
    steps_ = std::move(steps);
    return true;
}

const TCursorFrame& TCursorFile::Frame(int index) const {
    static const TCursorFrame kNone;
    return index >= 0 && index < FrameCount() ? frames_[static_cast<std::size_t>(index)] : kNone;
}

int TCursorFile::StepFrame(int step) const {
    return step >= 0 && step < StepCount() ? steps_[static_cast<std::size_t>(step)].frame : 0;
}

int TCursorFile::StepJiffies(int step) const {
    return step >= 0 && step < StepCount() ? steps_[static_cast<std::size_t>(step)].jiffies : 0;
}

int TCursorFile::StepMilliseconds(int step) const { return (StepJiffies(step) * 1000 + 30) / 60; }

QCursor TCursorFile::MakeCursor(int frame) const {
    const TCursorFrame& f = Frame(frame);
    if (f.image.isNull()) return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(f.image), f.hotSpot.x(), f.hotSpot.y());
}

}  // namespace karvel
