#include "shell/Features.h"

#include "shell/MainWindow.h"

namespace tavri {

std::unique_ptr<Features> WireFeatures(TForm1& form1, TForm2& form2) {
  auto features = std::make_unique<Features>(form1, form2);
  return features;
}

}  // namespace tavri
