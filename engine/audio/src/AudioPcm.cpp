#include "engine/audio/AudioPcm.h"

namespace eng {

std::shared_ptr<const AudioPcm> AudioPcmSource::get() const {
  std::lock_guard lock(mutex_);
  if (!made_) {
    // The render function is kept (a recipe and a length), so release() can drop the
    // samples and a later get() make them again.
    pcm_ = std::make_shared<const AudioPcm>(render_ ? render_() : AudioPcm{});
    made_ = true;
  }
  return pcm_;
}

bool AudioPcmSource::made() const {
  std::lock_guard lock(mutex_);
  return made_;
}

std::size_t AudioPcmSource::release() const {
  std::lock_guard lock(mutex_);
  if (!made_ || !render_ || !pcm_ || pcm_.use_count() > 1) return 0;
  const std::size_t bytes = pcm_->samples.capacity() * sizeof(float);
  pcm_.reset();
  made_ = false;
  return bytes;
}

}  // namespace eng
