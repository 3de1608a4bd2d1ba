#pragma once

namespace reflect {

// Registers RoomManager for browsing with the state that matters (the loaded room, its nodes, node tree,
// placed items and previews, the pending node changes, the camera and lights, the listeners and the last
// commit), and the records it shows. RoomManager keeps that state private and lets this class read it; the
// game owns the manager, so the inspector holds it by plain pointer. Every member is shown, never written.
class RoomManagerFields {
public:
    static void Register();

private:
    static void RegisterRecords();
    static void RegisterManager();
};

}  // namespace reflect
