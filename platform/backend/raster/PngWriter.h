#pragma once
// Writes what a renderer or surface shows as a PNG file. Both return false (and log) on failure.
// A renderer's picture is 24-bit RGB, compressed for speed: it is taken while a player waits.

#include <SDL.h>

#include <string>

namespace raster {

bool SavePng(SDL_Surface* surface, const std::string& path);
// Reads the renderer's whole output back first; works for window and software renderers.
bool SavePng(SDL_Renderer* renderer, const std::string& path);

}  // namespace raster
