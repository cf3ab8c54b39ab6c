#pragma once
// The second-chance panel of the play scene: on a canvas of its own over the play screen's,
// hidden until the offer opens.
class SaveMe;
SaveMe* CreateSaveMePanel();
