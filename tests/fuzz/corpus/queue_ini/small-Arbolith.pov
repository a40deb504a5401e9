/*
POV-Ray file created automatically by Arbolith
Arbolith scene file: <HOME>/Scenes/small.sce
Terrain file: <HOME>/Terrains/small.ter
Total number of Scene Objects: 5
Animation: No
Animation Frame Number: n/a
Animation Time: n/a;
Render Type: 0
File Created: 14:05.09 - 3 February 2000
*/


global_settings {
  ambient_light rgb <  .6588235,  .6588235,  .7 >
  max_trace_level 20
  }


sky_sphere {
  pigment {
    gradient y
    color_map {
      [ 0.0 color rgb <  .3137255,  .627451,  1 > ]
      [ 0.9980 color rgb <  .3137255,  .627451,  1 > ]
      [ 0.9997 color rgb <1,1,1> ]
      [ 0.9998 color rgb <1,1,0.9> ]
      [ 1.0 color rgb <1,1,0.9> ]
      }
    scale 2
    translate -y
    rotate x*45
    rotate y*90
    }
  }

fog {
  fog_type 2
  distance  35.5555555555556
  color rgbt <  .8784314,  .8784314,  1,  0 >
  fog_alt  8.28427124
  fog_offset  0
  }
fog {
  fog_type 1
  distance  20
  color rgbt <  .8784314,  .8784314,  1,  .5 >
  }

#include "<HOME>/Materials/default_materials_terrain.inc"
#declare Arbolith_RedObjects = false;
#declare Arbolith_Animation = false;
#declare Arbolith_Frame = 0;
#declare Arbolith_Time = 0;
#declare Arbolith_Season = 1;

camera {
  sky       < 0, 1, 0>
  up        < 0, 1, 0>
  right     <  1.333333, 0, 0>
  angle  70.5369363531324
  rotate z* 0
  rotate < 10.5, 45,0>
  location < 20, 30, 20>
}

light_source {
  <0,0,10000>
  color rgb <  .85,  .85,  .8433334 >
  rotate -x*45
  rotate y*90
  translate < 128, 0, 128>
  looks_like {  object { sphere { <0,0,0>, 300 pigment { color rgb <  1,  1,  .9921569 > } finish { ambient 10 brilliance 0 } } } }
}
light_source {
  <0,0,10000>
  color rgb <  .282353,  .282353,  .3 >
  rotate -x*45
  rotate y*270
  translate < 128, 0, 128>
  shadowless
}

object {  
  height_field {
    tga "<HOME>/Terrains/Heightfield.tga"
    water_level 0.0
    smooth
    }
  scale < -256,  60, 256>
  translate <256,-15,0>

  material {
    texture {
      pigment { rgb <  0,  .5019608,  0 > }
      normal { granite, 0.8 scale <3,1,3> }
      finish {
        ambient 0.3
        diffuse 0.8
        brilliance 1.0
        }
      }
    }
}

object { //Sky
  plane { y,  150 hollow }
  pigment {
    wrinkles
    turbulence  1
    octaves 6
    omega 0.7
    lambda 2
    color_map {
    // (Cloud cover for this frame:  50%
      [0.0 color rgbt <  .8784314,  .8784314,  .8784314,0.0 > ]
      [ .25 color rgbt <  .7905882,  .7905882,  .7905882, 0 >  ]
      [ .3333333 color rgbt <  .8784314,  .8784314,  .8784314, .230769230769231 >  ]
      [ .5 color rgbt <  .7027451,  .7027451,  .7027451,1.0 > ]
      [1.0 color rgbt <0.0, 0.0, 0.0, 1.0> ]
      }
    scale <120,1,120>
    translate <0, 0,0>
    }
  finish {
    ambient rgb <2,2,2>
    diffuse 0.0
    brilliance 0
    }
  translate <  0,0, 0>
  no_shadow
  }

object { //Water Plane
  intersection {
    plane {y,  0 }
    box { <0,-100,0> <257,100,257> }
    }
  material {
    texture {
      pigment { color rgbft <  0,  .3764706,  .4392157, 0.9, 0.2 > }
      normal {
        wrinkles  .02
        translate <0, 0,0>
        scale < .1666667, 1,  .1666667>
        }
      finish {
        ambient 0.2
        diffuse 0.1
        reflection 0.3
        specular 1
        roughness 0.02
        }
      }
    interior {
      ior 1.333
      fade_distance 1
      fade_power 1
      }
  }
}




#declare Arbolith_AllRedMaterial =
  material {
    texture {
      pigment { 
        color rgb <1.0, 0.0, 0.0>
        }
      finish {
        diffuse 1.0
        ambient 0.0
        brilliance 0.0
        }
      }
    }

#declare Arbolith_AllRedTexture =
    texture {
      pigment { 
        color rgb <1.0, 0.0, 0.0>
        }
      finish {
        diffuse 1.0
        ambient 0.0
        brilliance 0.0
        }
      }

#include "<HOME>/Materials/trees_mat.inc"
#include "<HOME>/Objects/tree.inc"
#include "<HOME>/Objects/pinetree.inc"

// Object Location and Material List Follows:


object { Oak_Hi
translate < 0, .5, 0>
material {
  TreeMaterial
  }
rotate < 0, 30, 0>
translate < 25, 28, 25>
}

object { Oak_Lo
translate < 0, .5, 0>
rotate < 0, 30, 0>
translate < 120, 2, 120>
}

object { Pine_All
scale < 2, 2, 2>
rotate < 0, 90, 0>
material {
  TreeMaterial
  }
rotate < 0, 30, 0>
translate < 60, 5, 62>
}
