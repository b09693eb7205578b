// A complete POV-Ray 3.7 scene around VORN's conversion of helix.vrn:
//   vorn i examples/helix.vrn o helix.inc n Helix ts Red tc Gold m
//   povray +Iexamples/helix_scene.pov +W640 +H480 +Ohelix.png -D
#version 3.7;
global_settings { assumed_gamma 1.0 }

camera { location <0, 6, -40> look_at <0, -0.25, 0> angle 40 }
light_source { <20, 30, -30> color rgb 1 }
light_source { <-25, 10, -10> color rgb 0.4 }
background { color rgb <0.05, 0.06, 0.09> }

// Every texture name given to vorn (tu, ts, tc) must be declared before
// the #include: the object refers to them.
#declare Red = texture { pigment { color rgb <0.75, 0.12, 0.1> } finish { phong 0.6 } }
#declare Gold = texture { pigment { color rgb <0.85, 0.65, 0.2> } finish { phong 0.8 metallic } }

// The file is POV-Ray 2.0 scene text: read it as such, then switch back.
#version 2.0;
#include "helix.inc"
#version 3.7;

object { Helix }
