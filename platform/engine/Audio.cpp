/*
 * Keeps at most one mixer voice per source: voice_ is the platform's handle, with 0 for none, and
 * Play stops the old voice before it starts another.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/World.h"

namespace engine {

void AudioSource::Play() {
  Stop();
  if (!clip) return;
  voice_ = World::Current().platform().PlayVoice(*clip, volume, loop);
  paused_ = false;
}

void AudioSource::Stop() {
  // OnDestroy comes through here too, possibly when no world is left.
  if (voice_ != 0 && World::Exists()) World::Current().platform().StopVoice(voice_);
  voice_ = 0;
  paused_ = false;
}

void AudioSource::Pause() {
  if (voice_ == 0 || paused_) return;
  World::Current().platform().PauseVoice(voice_, true);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (voice_ == 0 || !paused_) return;
  World::Current().platform().PauseVoice(voice_, false);
  paused_ = false;
}

bool AudioSource::isPlaying() const {
  // voice_ stays set after a clip runs out, so the mixer has to be asked.
  return voice_ != 0 && !paused_ && World::Current().platform().IsVoicePlaying(voice_);
}

void AudioSource::set_volume(float v) {
  volume = v;
  if (voice_ != 0) World::Current().platform().SetVoiceVolume(voice_, v);
}

}  // namespace engine
