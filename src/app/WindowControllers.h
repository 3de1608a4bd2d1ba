#pragma once

// The windows the client opens by name only. A window's controller comes from the component registry,
// which holds a class once a linked file includes its header; the file of this class includes the
// headers that no other linked file does, so that the executable can open every window.
class WindowControllers {
public:
    // Does nothing: calling it links the file that registers the controllers.
    static void Link();
};
