#pragma once
// "Modern view" (the View menu's check entry): one choice that sets every
// part's options of the modern view together (features/ModernView.h: the dB
// trace and colour sonagraph, 4096 points through the Hann window, the
// scales) or, unchecked, gives each part its plain display as built. The
// parts store their options with their own keys, so the choice outlives the
// run without a key of its own; the entry is checked while every part is
// modern, however its options came to be so (the choice, the options
// window, the file).

#include <QObject>

#include <vector>

#include "features/Feature.h"
#include "features/ModernView.h"

class QAction;

namespace tavri {

class FeatureHost;

class ModernViewFeature final : public QObject, public Feature {
 public:
  // `host` must outlive the feature.
  explicit ModernViewFeature(FeatureHost& host);

  // A part the choice sets; it must outlive the feature.
  void AddPart(ModernViewPart& part) { parts_.push_back(&part); }

  bool IsModern() const;
  void SetModern(bool modern);

  // The View menu's entry.
  QAction& Action() { return *action_; }

 private:
  QAction* action_;
  std::vector<ModernViewPart*> parts_;
};

}  // namespace tavri
