#include "platform/backend/sdl/SdlMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"

namespace sdl {

namespace {
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 256;
// Several loud effects at once would clip at full master volume.
constexpr int kMasterVolume = MIX_MAX_VOLUME * 3 / 4;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
}  // namespace

SdlMixer::SdlMixer() {
  if (!OpenDevice()) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (OpenDevice())
      engine::Debug::LogWarning("no sound device (" + reason + "): playing silently");
    else
      engine::Debug::LogWarning("no sound at all (" + reason + "; dummy driver: " + SDL_GetError() + ")");
  }
  if (!open_) return;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "";
  channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
  Mix_MasterVolume(kMasterVolume);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // Mapped samples are used as they are, so only little-endian 16-bit output can take them.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 1 && format == AUDIO_S16LSB)
    format_ = {frequency, channels, 16};
}

SdlMixer::~SdlMixer() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [file, clip] : clips_)
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixer::OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  // Every clip is mono 16-bit PCM at 44.1 kHz and nothing is panned, so the mixer mixes in
  // that format and SDL spreads the result over the device's channels: a clip is then kept as
  // its file's samples, not as a converted stereo copy twice the size (the music alone would
  // take about 5 MB while it converts).
  open_ = Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 1, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) == 0;
  return open_;
}

Mix_Chunk* SdlMixer::Chunk(const engine::AudioClip& clip) {
  auto found = clips_.find(clip.path);
  if (found != clips_.end()) return found->second.chunk;
  LoadedClip& loaded = clips_[clip.path];
  if (format_.channels > 0) loaded.samples = MappedWave::Open(clip.path, format_);
  loaded.chunk = loaded.samples.mapped() ? Mix_QuickLoad_RAW(loaded.samples.samples(), loaded.samples.size())
                                         : Mix_LoadWAV(clip.path.c_str());
  if (!loaded.chunk) engine::Debug::LogWarning("cannot load sound " + clip.path + ": " + Mix_GetError());
  return loaded.chunk;
}

void SdlMixer::ReleaseSamples(const Mix_Chunk* chunk) const {
  for (const auto& [file, clip] : clips_)
    if (clip.chunk == chunk) clip.samples.Release();
}

int SdlMixer::PlayOnFreeChannel(Mix_Chunk* chunk, bool loop) {
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  int channels = static_cast<int>(channelVoice_.size());
  if (channel < 0 && channels < kMostChannels) {
    // Every channel is busy: overlapping effects never cut each other off, so add channels.
    channelVoice_.resize(static_cast<size_t>(Mix_AllocateChannels(std::min(channels * 2, kMostChannels))), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  return channel;
}

int SdlMixer::Play(const engine::AudioClip& clip, float volume, bool loop) {
  if (!open_) return 0;
  Mix_Chunk* chunk = Chunk(clip);
  if (!chunk) return 0;
  int channel = PlayOnFreeChannel(chunk, loop);
  if (channel < 0) return 0;
  Mix_Volume(channel, MixerVolume(volume));
  int voice = nextVoice_++;
  if (int previous = channelVoice_[static_cast<size_t>(channel)]) voiceChannel_.erase(previous);
  channelVoice_[static_cast<size_t>(channel)] = voice;
  voiceChannel_[voice] = channel;
  return voice;
}

int SdlMixer::ChannelOf(int voice) const {
  auto found = voiceChannel_.find(voice);
  return found == voiceChannel_.end() ? -1 : found->second;
}

void SdlMixer::Stop(int voice) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_Chunk* chunk = Mix_GetChunk(channel);
  Mix_HaltChannel(channel);
  ReleaseSamples(chunk);
  voiceChannel_.erase(voice);
  channelVoice_[static_cast<size_t>(channel)] = 0;
}

void SdlMixer::Pause(int voice, bool paused) {
  int channel = ChannelOf(voice);
  if (channel < 0) return;
  if (!paused) {
    Mix_Resume(channel);
    return;
  }
  Mix_Pause(channel);
  // SDL_mixer marks a pause with the tick count it happened at, so a pause in a millisecond
  // whose count reads 0 (the first one after SDL starts, or when the count wraps) is lost.
  // The next millisecond's count is never 0.
  if (Mix_Playing(channel) && !Mix_Paused(channel)) {
    SDL_Delay(1);
    Mix_Pause(channel);
  }
  ReleaseSamples(Mix_GetChunk(channel));
}

void SdlMixer::SetVolume(int voice, float volume) {
  int channel = ChannelOf(voice);
  if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool SdlMixer::IsPlaying(int voice) const {
  int channel = ChannelOf(voice);
  return channel >= 0 && Mix_Playing(channel) && !Mix_Paused(channel);
}

}  // namespace sdl
