/*
 * Renders a clip's samples on the first get() and shares them afterwards; the lock makes other
 * callers wait for that one rendering.
 */
#include "engine/audio/AudioPcm.h"

namespace eng {

std::shared_ptr<const AudioPcm> AudioPcmSource::get() const {
  std::lock_guard lock(mutex_);
  if (!made_) {
    pcm_ = std::make_shared<const AudioPcm>(render_ ? render_() : AudioPcm{});
    render_ = nullptr;  // drop whatever the renderer captured
    made_ = true;
  }
  return pcm_;
}

bool AudioPcmSource::made() const {
  std::lock_guard lock(mutex_);
  return made_;
}

}  // namespace eng
