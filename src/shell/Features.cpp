#include "shell/Features.h"

#include "input/InputFeature.h"
#include "input/InputSection.h"
#include "shell/MainWindow.h"

namespace tavri {

std::unique_ptr<Features> WireFeatures(TForm1& form1, TForm2& form2, InputPorts& inputs) {
  auto features = std::make_unique<Features>(form1, form2);

  // The input choice: its section in the options window; capture's loss and
  // resumption reach it through its InputLost point.
  auto input = std::make_unique<InputFeature>(features->host, inputs);
  form1.OptionsDialog()->AddSection(QStringLiteral("Sound input"), &input->Section());
  form1.AddFeature(*input);
  features->input = input.get();
  features->owned.push_back(std::move(input));

  return features;
}

}  // namespace tavri
