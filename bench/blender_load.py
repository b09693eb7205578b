# How Blender copes with a .glb: the import, then one small Cycles frame
# (CPU, one sample, no denoising), framed on everything imported.
#   blender -b --factory-startup --python bench/blender_load.py -- FILE.glb
# Prints "vorn-load: objects O vertices V import I render R import-peak-kb K"
# (seconds, and the peak resident memory when the import ended).
import sys
import time

# Blender 3.4's glTF importer still uses numpy.bool, which numpy 1.24 removed.
import numpy
numpy.bool = bool

import bpy
import mathutils


def main(path):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    started = time.monotonic()
    bpy.ops.import_scene.gltf(filepath=path)
    imported = time.monotonic()
    # The peak so far: the import's.
    import_peak = 0
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                import_peak = int(line.split()[1])
    scene = bpy.context.scene
    meshes = [o for o in scene.objects if o.type == "MESH"]
    low = numpy.full(3, numpy.inf)
    high = numpy.full(3, -numpy.inf)
    vertices = 0
    for o in meshes:
        vertices += len(o.data.vertices)
        for corner in o.bound_box:
            p = numpy.array(o.matrix_world @ mathutils.Vector(corner))
            low = numpy.minimum(low, p)
            high = numpy.maximum(high, p)
    centre = mathutils.Vector((low + high) * 0.5)
    size = float(numpy.max(high - low))
    camera = bpy.data.objects.new("load-camera", bpy.data.cameras.new("load-camera"))
    scene.collection.objects.link(camera)
    camera.location = centre + mathutils.Vector((0.45, -1.0, 0.35)).normalized() * size * 2.0
    camera.rotation_euler = (centre - camera.location).to_track_quat("-Z", "Y").to_euler()
    camera.data.clip_end = size * 10.0
    scene.camera = camera
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = 1
    scene.cycles.use_denoising = False
    scene.render.resolution_x, scene.render.resolution_y = 160, 120
    scene.render.filepath = "/dev/null"
    rendering = time.monotonic()
    bpy.ops.render.render(write_still=False)
    rendered = time.monotonic()
    print("vorn-load: objects %d vertices %d import %.2f render %.2f import-peak-kb %d"
          % (len(meshes), vertices, imported - started, rendered - rendering, import_peak))
    sys.stdout.flush()


main(sys.argv[sys.argv.index("--") + 1])
