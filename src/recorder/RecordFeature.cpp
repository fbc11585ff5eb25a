/*
 * Records the captured input to a new file in the snapshot folder between two triggers of a
 * checkable action. Start reads the rate and creates the writer. BufferCaptured appends each
 * buffer, flushes after each second of input and renews the caption after each quarter second.
 * Stop closes the writer, clears the caption and reports an error or a reason. A change of rate or
 * a lost input stops the recording; the destructor closes a writer still open.
 */
#include "recorder/RecordFeature.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QKeySequence>
#include <QWidget>

#include <string>
#include <system_error>

#include "features/FeatureHost.h"
#include "recorder/RecorderOptions.h"
#include "recorder/RecorderSection.h"
#include "snapshot/SnapshotDialogs.h"

namespace tavri {
namespace {

// Caption renewals and flushes, at least this part of a second of input
// apart (input arrives in real time, so this is real time too, and the same
// in every run of the simulated input).
constexpr std::int64_t ShowsPerSecond = 4;
constexpr std::int64_t FlushesPerSecond = 1;

QString PathText(const std::filesystem::path& path) {
  return QFile::decodeName(path.c_str());
}

// "tavri-YYYYMMDD-HHMMSS.<ext>" in `folder`; "-2", "-3", ... before the
// extension when a file of that name exists (two starts in one second).
std::filesystem::path NewFileName(const std::filesystem::path& folder, AudioFileFormat format) {
  // Local time to the second; two starts in the same second would collide, and the loop below
  // handles that.
  const std::string stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
  const std::string extension = std::string(".") + AudioFileFormatName(format);
  std::filesystem::path path = folder / ("tavri-" + stamp + extension);
  std::error_code code;
  // An existing tavri-<stamp>.wav leads to tavri-<stamp>-2.wav, then -3. An error from exists ends
  // the loop and takes the name.
  for (int n = 2; std::filesystem::exists(path, code); ++n)
    path = folder / ("tavri-" + stamp + "-" + std::to_string(n) + extension);
  return path;
}

}  // namespace

RecordFeature::RecordFeature(FeatureHost& host, RecorderSection& section) : host_(host), section_(section) {
  action_ = new QAction(QStringLiteral("Record"), &host_.MainWindow());
  action_->setObjectName(QStringLiteral("record"));
  action_->setCheckable(true);
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  action_->setShortcutContext(Qt::WindowShortcut);
  action_->setToolTip(QStringLiteral("Record the input to a file in the snapshot folder (Ctrl+R)"));
  host_.MainWindow().addAction(action_);
  host_.AddMenuAction(*action_);
  host_.AddMenuEntry(QStringLiteral("Measurements"), *action_);
  // triggered: the user's click or key; the check mark follows Recording().
  QObject::connect(action_, &QAction::triggered, action_, [this] { Toggle(); });
  section_.SetFormat(format_);
  section_.OnFormatChanged([this](AudioFileFormat format) { SetFormat(format); });
}

RecordFeature::~RecordFeature() {
  // A writer left open is closed here so the file is finished.
  if (writer_) writer_->Close();
}

void RecordFeature::SetFormat(AudioFileFormat format) {
  format_ = format;
  section_.SetFormat(format);
}

void RecordFeature::LoadOptions(const OptionsStore& store) {
  SetFormat(LoadRecordFormat(store));
}

void RecordFeature::StoreOptions(OptionsStore& store) const {
  StoreRecordFormat(format_, store);
}

void RecordFeature::Toggle() {
  if (Recording()) {
    Stop();
  } else {
    Start();
  }
}

void RecordFeature::Start() {
  rate_ = host_.State().SampleRate;
  // Triggering a checkable action has already ticked it, so a refused start unticks it. While a
  // file plays, capture is suspended, and the file's blocks are not recorded.
  if (rate_ == 0 || host_.CaptureSuspended()) {
    action_->setChecked(false);
    host_.Dialogs().ShowError(QStringLiteral("Cannot record: there is no input"));
    return;
  }
  const std::filesystem::path folder = host_.SnapshotFolder();
  std::error_code ignored;  // a folder that cannot be made fails the open below
  std::filesystem::create_directories(folder, ignored);
  file_ = NewFileName(folder, format_);
  std::string error;
  writer_ = AudioFileWriter::Create(file_, static_cast<int>(rate_), format_, error);
  // The check mark follows whether the file opened.
  action_->setChecked(writer_ != nullptr);
  if (!writer_) {
    host_.Dialogs().ShowError(QStringLiteral("Cannot record: %1").arg(QString::fromStdString(error)));
    return;
  }
  // The counters start at 0, so the first flush comes after a full second of input.
  shownAt_ = 0;
  flushedAt_ = 0;
  ShowProgress();
}

void RecordFeature::Stop(const QString& why) {
  // Without a writer there is nothing to stop, so a second call does nothing.
  if (!writer_) return;
  writer_->Close();
  // The error is read after Close and before the writer is released.
  const std::optional<std::string> error = writer_->Error();
  writer_.reset();
  action_->setChecked(false);
  host_.SetCaptionPart(QStringLiteral("Record"), {});
  // A writer's error takes the place of the reason given.
  if (error) {
    host_.Dialogs().ShowError(QStringLiteral("Recording stopped: %1").arg(QString::fromStdString(*error)));
  } else if (!why.isEmpty()) {
    host_.Dialogs().ShowError(QStringLiteral("Recording stopped: %1; %2 is complete").arg(why, PathText(file_)));
  }
}

// Flushes and caption renewals are counted in input, not in refreshes: no
// refresh comes while the display is frozen.
void RecordFeature::BufferCaptured(const std::int16_t* samples, int count) {
  if (!writer_) return;
  // The file's rate was fixed at Start, so a new input rate ends the file.
  if (host_.State().SampleRate != rate_) {
    Stop(QStringLiteral("the sample rate changed"));
    return;
  }
  if (count > 0 && !writer_->Append({samples, static_cast<std::size_t>(count)})) {
    Stop();
    return;
  }
  const std::int64_t frames = writer_->Frames();
  // At 48000 Hz this flushes every 48000 frames.
  if (frames - flushedAt_ >= rate_ / FlushesPerSecond) {
    flushedAt_ = frames;
    if (!writer_->Flush()) {
      Stop();
      return;
    }
  }
  // At 48000 Hz the caption is renewed every 12000 frames.
  if (frames - shownAt_ >= rate_ / ShowsPerSecond) {
    shownAt_ = frames;
    ShowProgress();
  }
}

void RecordFeature::ShowProgress() {
  // 125 s shows as "2:05"; kB counts thousands of bytes.
  const std::int64_t seconds = rate_ > 0 ? writer_->Frames() / rate_ : 0;
  host_.SetCaptionPart(QStringLiteral("Record"), QStringLiteral(" - recording %1:%2, %3 kB")
                                                     .arg(seconds / 60)
                                                     .arg(seconds % 60, 2, 10, QLatin1Char('0'))
                                                     .arg(writer_->Bytes() / 1000));
}

void RecordFeature::InputLost(bool lost) {
  // Only a loss stops the recording; the input coming back does not start a new one.
  if (lost) Stop(QStringLiteral("the input was lost"));
}

}  // namespace tavri
