#pragma once
// The scene's picture and font tables, files relative to the run's asset folder
// (SceneSettings::assetRoot):
//   "sprites": {"logo": {"file": "images/logo.png", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                        "pixelsPerUnit": 100}}     rect (texture pixels, origin bottom-left),
//                                                    pivot and density optional
//   "fonts":   {"title": {"file": "fonts/Title.ttf"}}
// A file that does not load is a SceneError naming the scene, the JSON pointer and the file.
namespace platform {

class RenderAssets {
 public:
  static void InstallSections();
};

}  // namespace platform
