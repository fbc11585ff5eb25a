/*
 * Implements FeatureHost by holding references to the main and settings windows. Through it, a
 * feature reaches window and menu hosting, analyser state, cursors and scale ends, frequency
 * mapping, snapshot saving, capture suspension and rate probing, and the feeding of sample blocks
 * from another source together with its rate note. The ports own neither window. Features see only
 * this interface, never TForm1 or TForm2 directly.
 */
#pragma once
// FeatureHostPorts: the main and settings windows' side of the features.
// Each member is a one-line bridge to a control or routine of TForm1 or
// TForm2 (MainWindowFeatures.cpp).

#include "features/FeatureHost.h"

namespace tavri {

class TForm1;
class TForm2;

class FeatureHostPorts final : public FeatureHost {
 public:
  // Only stores the windows; both must outlive the ports.
  FeatureHostPorts(TForm1& form1, TForm2& form2) : form1_(form1), form2_(form2) {}

  QWidget& MainWindow() override;
  QWidget& SettingsWindow() override;
  void AddMenuAction(QAction& action) override;
  void ShowHelperWindow(const QString& name, QWidget& window) override;
  void SetCaptionPart(const QString& key, const QString& text) override;
  std::vector<QWidget*> DisplayWidgets() override;
  void SetFreeWindowSize(bool free) override;
  void AddMenuEntry(const QString& menu, QAction& action) override;

  void ShowInToolbar(QWidget* widget) override;

  void SetScreenPaced(bool paced) override;

  const AnalyserState& State() const override;
  ShownMode Shown() const override;
  std::int16_t Tracking() const override;
  bool Frozen() const override;
  void SetFrozen(bool frozen) override;
  bool Closing() const override;
  int DisplayWidth() const override;
  int DisplayHeight() const override;
  void SetCursors(std::uint16_t mark, std::uint16_t space) override;
  void CursorsMoved() override;
  void SetScaleEnds(const QString& low, const QString& high) override;
  void ResetScaleEnds() override;
  // Returns a reference, so a feature can read and move the sonagraph's current row in place.
  std::uint16_t& SonaRow() override;

  // Empty when no pixel-to-frequency map is available.
  std::optional<PixelHzMap> FrequencyMap() const override;
  double BinHz() const override;
  SonaLayout SonagraphLayout() const override;
  bool TriggerChecked() const override;

  SnapshotDialogs& Dialogs() override;
  std::filesystem::path SnapshotFolder() const override;
  void FileSaved(const std::filesystem::path& path) override;

  bool CaptureStarted() const override;
  bool CaptureSuspended() const override;
  void SuspendCapture() override;
  // Returns the device result code, so a caller can see a failed resume.
  MMRESULT ResumeCapture() override;
  void ProbeRates() override;
  void KeepAcceptedRate() override;
  std::uint32_t SampleRate() const override;

  void FeedBlock(const std::int16_t* samples) override;
  void SetSourceRate(std::uint32_t rate, const QString& note) override;
  void ClearSourceRate() override;
  void RestartThroughput() override;

 private:
  TForm1& form1_;
  TForm2& form2_;
};

}  // namespace tavri
