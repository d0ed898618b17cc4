// Stand-in until the gallery viewer lands.
#include "viewers/gallery_viewer.h"

namespace viewers {

void ShowGalleryScreen() {}

}  // namespace viewers
