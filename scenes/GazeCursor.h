// The gaze cursor of a content scene: a world-space canvas under the head camera, straight ahead at
// the world canvas's distance, holding the cursor (WorldCursor with its trigger box) and its dwell
// progress ring.
//
//   <camera>
//   └ GazeCursorCanvas    world-space canvas at (0, 0, distance), scale 0.01
//     └ GazeCursor        WorldCursor, BoxCollider (trigger), the dot; layer 2, so the camera ray passes
//       │                 it; inactive: the world canvas shows it while the world menu is open
//       └ GazeProgress    the dwell ring (filled image, animator state "Loading" of 2 s); inactive
#pragma once

namespace eng {
class Transform;
}

namespace qm {
class CanvasWorld;
class WorldCursor;
}  // namespace qm

namespace qm::scenes {

// Call inside a scene build, after the world canvas is made. Sets the world canvas's CursorT and the
// cursor's cWor. `distance`: from the camera to the world canvas, in world units.
WorldCursor* AddGazeCursor(eng::Transform* camera, CanvasWorld* world, float distance = 10);

}  // namespace qm::scenes
