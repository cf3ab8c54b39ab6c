#pragma once
// The few kinds of object the scenes are built from, made one way for the whole game, so that
// a backdrop, a picture or a button is the same thing on every screen. On a canvas: canvases,
// rects, full-screen backdrops, pictures, labels and the buttons tools reach by name, sized
// and placed in canvas units. In the world: sprites and text placed in their parent's space,
// and the camera with the background art every scene opens with. Each builder sets what it is
// asked for and leaves the engine's defaults for the rest; the caller adds the component that
// uses the object.

#include <functional>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

namespace scene {

// The menu, the play screen's panels, the tip and the leaderboard are laid out for a 720 x 1280
// portrait screen.
inline constexpr engine::Vector2 kLayout{720, 1280};
// Where a widget hangs from its parent unless told otherwise.
inline constexpr engine::Vector2 kMiddle{0.5f, 0.5f};

// --- On a canvas -------------------------------------------------------------------------------

// A root object with a canvas laid out on kLayout: matchWidthOrHeight 0 keeps the layout's
// width on any screen, 1 its height, between blends them.
engine::Canvas* CreateCanvas(const std::string& name, float matchWidthOrHeight);

// An empty rect whose middle lies `position` from its anchor on the parent.
engine::RectTransform* Widget(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                              engine::Vector2 size, engine::Vector2 anchor = kMiddle);
// An empty rect over the whole of its parent (the whole screen on a canvas).
engine::RectTransform* StretchedWidget(const std::string& name, engine::Transform* parent);
// The shade the tip and the leaderboard lay over the screen behind them.
inline constexpr engine::Color kDialogShade{0, 0, 0, 0.65f};
// A quad of one colour over the whole parent. It takes touches, so nothing under it gets them.
engine::Image* Backdrop(const std::string& name, engine::Transform* parent, engine::Color colour);

// A sprite drawn `size` big. It lets touches through unless asked to take them.
engine::Image* Picture(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                       engine::Vector2 size, const std::string& sprite, bool takesTouches = false);
// A sprite drawn at its art's size (100 x 100 when the art is missing); it lets touches through.
engine::Image* ArtPicture(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                          const std::string& sprite, engine::Vector2 anchor = kMiddle);
// Words in a box; they let touches through.
engine::Text* Label(const std::string& name, engine::Transform* parent, engine::Vector2 position, engine::Vector2 size,
                    const std::string& text, float fontSize, engine::Color colour,
                    engine::TextAlign alignment = engine::TextAlign::Center, const std::string& font = "title");

// Makes a picture a button that takes touches, runs onClick when tapped and is reached by
// tools and tests as "panel/name".
engine::Button* MakeButton(engine::Image* picture, const std::string& panel, const std::string& name,
                           std::function<void()> onClick);
// A picture made a button, named `name` in `panel`.
engine::Button* ButtonWidget(const std::string& panel, const std::string& name, engine::Transform* parent,
                             engine::Vector2 position, engine::Vector2 size, const std::string& sprite,
                             std::function<void()> onClick);
// The same with the panels' click: a "btn" sound and a pulse, started before onClick runs.
engine::Button* PulsingButtonWidget(const std::string& panel, const std::string& name, engine::Transform* parent,
                                    engine::Vector2 position, engine::Vector2 size, const std::string& sprite,
                                    std::function<void()> onClick);

// --- In the world ------------------------------------------------------------------------------

engine::GameObject* SpriteObject(const std::string& name, const std::string& sprite,
                                 engine::Transform* parent = nullptr, engine::Vector3 localPosition = {});
// A line of text `characterSize` world units high.
engine::TextMesh* WorldText(const std::string& name, engine::Transform* parent, engine::Vector3 localPosition,
                            float characterSize, engine::Color colour);
// The "Main Camera", fitted to the portrait view every scene is designed for, and the
// "Background" art that fills whatever it shows.
engine::Camera* CreateCameraAndBackground();

}  // namespace scene
