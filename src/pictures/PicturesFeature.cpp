/*
 * Ties the picture options to the main window. The constructor builds the options section with
 * handlers that call SetFormat and SetScreenPaced. LoadOptions and StoreOptions move both options
 * through the store, and Snapshots offers this object as the snapshot writer only while PNG is
 * chosen. WriteSnapshot gathers the facts from the scene, the host's state, the spectrum source
 * and the clock, then composes the captioned picture and writes it as PNG.
 */
#include "pictures/PicturesFeature.h"

#include "features/FeatureHost.h"
#include "features/SpectrumSource.h"
#include "pictures/PictureSection.h"
#include "pictures/PngSnapshot.h"
#include "settings/OptionsWindow.h"

namespace tavri {
namespace {

// A read-out with its unit as the cursor bar shows it ("1000" and "hz"
// read "1000 Hz"); empty while the read-out is.
std::string Readout(const QString& value, const QString& unit) {
  const QString shown = value.trimmed();
  if (shown.isEmpty()) return {};
  QString spelled = unit.trimmed();
  // Only this unit's spelling is normalised ("HZ" or "hz" becomes "Hz"); any other unit passes
  // through trimmed.
  if (spelled.compare(QLatin1String("hz"), Qt::CaseInsensitive) == 0) spelled = QStringLiteral("Hz");
  return (spelled.isEmpty() ? shown : shown + QLatin1Char(' ') + spelled).toStdString();
}

}  // namespace

PicturesFeature::PicturesFeature(FeatureHost& host, OptionsWindow& window)
    : host_(host),
      section_(new PictureSection(
          {[this](SnapshotFormat format) { SetFormat(format); }, [this](bool paced) { SetScreenPaced(paced); }})) {
  // The section starts on format_'s default, BMP, until LoadOptions shows the stored one; the
  // setter calls no handler.
  section_->SetFormat(format_);
  window.AddSection(QStringLiteral("Pictures"), section_);
}

void PicturesFeature::SetFormat(SnapshotFormat format) {
  format_ = format;
}

void PicturesFeature::SetScreenPaced(bool paced) {
  screenPaced_ = paced;
  host_.SetScreenPaced(paced);
}

void PicturesFeature::LoadOptions(const OptionsStore& store) {
  format_ = LoadSnapshotFormat(store);
  section_->SetFormat(format_);
  screenPaced_ = LoadScreenPace(store);
  section_->SetScreenPace(screenPaced_);
  // Pacing is pushed to the host only when it is on; a stored false leaves the host as it was.
  if (screenPaced_) host_.SetScreenPaced(true);
}

void PicturesFeature::StoreOptions(OptionsStore& store) const {
  StoreSnapshotFormat(format_, store);
  StoreScreenPace(screenPaced_, store);
}

SnapshotWriter* PicturesFeature::Snapshots() {
  // With BMP no writer is offered, so this object takes no part in saving.
  return format_ == SnapshotFormat::Png ? this : nullptr;
}

SnapshotFacts PicturesFeature::Facts(const SnapshotScene& scene) const {
  SnapshotFacts facts;
  facts.shown = scene.shown;
  facts.takenUtc = clock_().toUTC().toString(Qt::ISODate).toStdString();
  facts.rateHz = host_.State().SampleRate;
  if (source_ != nullptr) {
    facts.transformLength = source_->TransformLength();
    facts.window = source_->TransformWindow();
  }
  facts.spanLow = scene.scaleLow.trimmed().toStdString();
  facts.spanHigh = scene.scaleHigh.trimmed().toStdString();
  // The waveform's scale spans time, so its unit is ms; the other modes span frequency in Hz.
  facts.spanUnit = scene.shown == ShownMode::Waveform ? "ms" : "Hz";
  facts.mark = Readout(scene.mark, scene.markUnit);
  facts.space = Readout(scene.space, scene.spaceUnit);
  facts.middle = Readout(scene.middle, scene.middleUnit);
  facts.middleTitle = scene.middleTitle.trimmed().toStdString();
  return facts;
}

bool PicturesFeature::WriteSnapshot(const SnapshotScene& scene, const QString& fileName, QString& error) {
  const SnapshotFacts facts = Facts(scene);
  return WritePng(ComposeSnapshot(scene.picture, SnapshotCaption(facts), SnapshotTextChunks(facts)), fileName, error);
}

}  // namespace tavri
