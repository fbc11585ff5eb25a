/*
 * Turns a tone measured against a reference into the card's clock error in ppm, and divides
 * measured frequencies by that error to correct them, across every frequency, shift, drift and
 * uncertainty in a set of figures.
 */
#include "measure/ClockCalibration.h"

#include "core/Numeric.h"

namespace tavri {

double ClockPpm(double measuredHz, double referenceHz) {
  // Worked in Extended precision so the small ratio difference survives; 1001 Hz measured against
  // 1000 Hz gives 1000 ppm.
  return static_cast<double>((static_cast<Extended>(measuredHz) / referenceHz - 1) * 1e6L);
}

double CalibratedHz(double measuredHz, double ppm) {
  return static_cast<double>(static_cast<Extended>(measuredHz) / (1 + static_cast<Extended>(ppm) * 1e-6L));
}

MeasurementFigures CalibratedFigures(MeasurementFigures figures, double ppm, double targetHz) {
  if (ppm == 0) return figures;
  const auto fix = [ppm](double& hz) { hz = CalibratedHz(hz, ppm); };
  const auto fixOptional = [ppm](std::optional<double>& hz) {
    if (hz) *hz = CalibratedHz(*hz, ppm);
  };
  FskFigures& fsk = figures.Fsk;
  fix(fsk.MarkHz);
  fix(fsk.SpaceHz);
  fix(fsk.CentreHz);
  fix(fsk.ShiftHz);
  fixOptional(figures.PitchHz);
  fixOptional(figures.DriftHzPerMinute);
  MeasurementFigures::Uncertainty& sigma = figures.Sigma;
  // Each uncertainty is divided by the same factor as its value.
  for (std::optional<double>* hz : {&sigma.MarkHz, &sigma.SpaceHz, &sigma.CentreHz, &sigma.ShiftHz, &sigma.PitchHz,
                                    &sigma.DriftHzPerMinute, &sigma.OffsetHz}) {
    fixOptional(*hz);
  }
  // The offset is corrected as an absolute frequency, offset plus target; the target itself is
  // true and stays as it is.
  if (figures.OffsetHz) figures.OffsetHz = CalibratedHz(*figures.OffsetHz + targetHz, ppm) - targetHz;
  return figures;
}

}  // namespace tavri
