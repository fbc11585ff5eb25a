#pragma once
// The display as a control of its own for keyboard and assistive-technology
// users: the picture takes the keyboard focus (by Tab or a click, and first
// of the main window's controls when nothing else has it), is named
// "Display" with its keys as description, and while it has the focus the
// cursor keys of access/CursorKeys.h move the mark and space cursors. A
// move rewrites the read-outs (and redraws a frozen picture) as a drag
// does. Keys with Ctrl or Alt held are left to others (Ctrl+Left pans a
// span).

#include <QObject>

#include "features/Feature.h"

namespace tavri {

class FeatureHost;

class CursorKeysFeature final : public QObject, public Feature {
 public:
  // `host` must outlive the feature.
  explicit CursorKeysFeature(FeatureHost& host);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FeatureHost& host_;
};

}  // namespace tavri
