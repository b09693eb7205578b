# Renders a .glb file with Blender's Cycles on the CPU, headless:
#   blender -b --factory-startup --python blender_render.py -- IN.glb OUT W H SAMPLES MODE [CAMERA]
# MODE "picture" writes a shaded PNG; MODE "mask" writes a binary PPM that is
# white where the object covers the pixel centre and black elsewhere.
# CAMERA is "ex ey ez cx cy cz angle" in the file's own (glTF) coordinates,
# the angle across the image in degrees; without it the camera frames the
# object from the front, a little from the right and above.
# Prints "vorn-camera: ex ey ez cx cy cz angle" and "vorn-import-seconds: T".
import sys
import time

# Blender 3.4's glTF importer still uses numpy.bool, which numpy 1.24 removed.
import numpy
numpy.bool = bool

import bpy
import mathutils


def fail(text):
    print("vorn-render-error: " + text)
    sys.stdout.flush()
    sys.exit(2)


def main(args):
    if len(args) not in (6, 13):
        fail("expected IN OUT W H SAMPLES MODE [ex ey ez cx cy cz angle]")
    source, target = args[0], args[1]
    width, height, samples = int(args[2]), int(args[3]), int(args[4])
    mode = args[5]
    if mode not in ("picture", "mask"):
        fail("mode must be picture or mask")

    bpy.ops.wm.read_factory_settings(use_empty=True)
    started = time.monotonic()
    try:
        result = bpy.ops.import_scene.gltf(filepath=source)
    except RuntimeError as error:
        fail("the importer refused the file: " + " ".join(str(error).split()))
    print("vorn-import-seconds: %.3f" % (time.monotonic() - started))
    if "FINISHED" not in result:
        fail("the importer did not finish")
    scene = bpy.context.scene
    meshes = [o for o in scene.objects if o.type == "MESH"]
    if not meshes:
        fail("the file holds no mesh")

    # glTF is y up; the importer turns it so that Blender's z is up:
    # (x, y, z) in the file is (x, -z, y) here.
    def to_blender(v):
        return mathutils.Vector((v[0], -v[2], v[1]))

    def to_file(v):
        return (v[0], v[2], -v[1])

    if len(args) == 13:
        numbers = [float(a) for a in args[6:13]]
        eye, centre, angle = to_blender(numbers[0:3]), to_blender(numbers[3:6]), numbers[6]
    else:
        eye, centre, angle = frame(meshes, width / height)

    camera = bpy.data.objects.new("vorn-camera", bpy.data.cameras.new("vorn-camera"))
    scene.collection.objects.link(camera)
    camera.data.sensor_fit = "HORIZONTAL"
    camera.data.angle_x = numpy.radians(angle)
    span = (eye - centre).length
    camera.data.clip_start = max(span * 1e-4, 1e-6)
    camera.data.clip_end = span * 100.0
    camera.location = eye
    camera.rotation_euler = (centre - eye).to_track_quat("-Z", "Y").to_euler()
    scene.camera = camera
    e, c = to_file(eye), to_file(centre)
    print("vorn-camera: %.9g %.9g %.9g %.9g %.9g %.9g %.9g" % (e + c + (angle,)))

    render = scene.render
    render.engine = "CYCLES"
    render.resolution_x, render.resolution_y, render.resolution_percentage = width, height, 100
    scene.cycles.device = "CPU"
    scene.cycles.samples = samples
    scene.cycles.use_denoising = False
    scene.cycles.use_adaptive_sampling = False
    render.film_transparent = True
    scene.view_settings.view_transform = "Standard"

    if mode == "mask":
        # Every sample at the pixel centre, as a ray tracer without
        # antialiasing sees it; the alpha channel is the silhouette.
        scene.cycles.filter_width = 0.01
        scene.cycles.max_bounces = 0
        render.image_settings.file_format = "PNG"
        render.image_settings.color_mode = "RGBA"
        render.filepath = target + ".png"
        bpy.ops.render.render(write_still=True)
        image = bpy.data.images.load(target + ".png")
        pixels = numpy.array(image.pixels[:], dtype=numpy.float32).reshape(height, width, 4)
        covered = (pixels[::-1, :, 3] > 0.5).astype(numpy.uint8) * 255
        with open(target, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (width, height))
            out.write(numpy.repeat(covered[:, :, None], 3, axis=2).tobytes())
        return

    light(scene, eye, centre)
    colour_materials()
    render.film_transparent = False
    world = bpy.data.worlds.new("vorn-world")
    world.color = (0.012, 0.014, 0.02)
    scene.world = world
    render.image_settings.file_format = "PNG"
    render.image_settings.color_mode = "RGB"
    render.filepath = target
    bpy.ops.render.render(write_still=True)


def frame(meshes, aspect):
    # The bounding box of every vertex as placed in the scene.
    low = numpy.full(3, numpy.inf)
    high = numpy.full(3, -numpy.inf)
    depsgraph = bpy.context.evaluated_depsgraph_get()
    for instance in depsgraph.object_instances:
        obj = instance.object
        if obj.type != "MESH":
            continue
        mesh = obj.data
        count = len(mesh.vertices)
        if count == 0:
            continue
        points = numpy.empty(count * 3, dtype=numpy.float64)
        mesh.vertices.foreach_get("co", points)
        points = points.reshape(count, 3)
        matrix = numpy.array(instance.matrix_world)
        placed = numpy.dot(points, matrix[:3, :3].T) + matrix[:3, 3]
        low = numpy.minimum(low, placed.min(axis=0))
        high = numpy.maximum(high, placed.max(axis=0))
    centre = mathutils.Vector((low + high) * 0.5)
    # From the front (+z in the file, -y here: POV-Ray's -z), a little from the right and
    # above, far enough that every corner of the box is in the frame.
    back = mathutils.Vector((0.45, -1.0, 0.35)).normalized()
    across = mathutils.Vector((0.0, 0.0, 1.0)).cross(back).normalized()
    up = back.cross(across)
    angle = 40.0
    tan_across = numpy.tan(numpy.radians(angle) * 0.5) * 0.92
    tan_up = tan_across / aspect
    distance = 1e-6
    for corner in range(8):
        p = mathutils.Vector([high[a] if (corner >> a) & 1 else low[a] for a in range(3)]) - centre
        toward = p.dot(back)
        distance = max(distance, toward + abs(p.dot(across)) / tan_across, toward + abs(p.dot(up)) / tan_up)
    return centre + back * distance, centre, angle


def light(scene, eye, centre):
    key = bpy.data.objects.new("vorn-key", bpy.data.lights.new("vorn-key", "SUN"))
    key.data.energy = 3.0
    key.data.angle = 0.05
    direction = mathutils.Vector((-0.6, -1.0, 1.1))  # toward the light: left, front, above
    key.rotation_euler = (-direction).to_track_quat("-Z", "Y").to_euler()
    scene.collection.objects.link(key)
    fill = bpy.data.objects.new("vorn-fill", bpy.data.lights.new("vorn-fill", "SUN"))
    fill.data.energy = 0.8
    fill.rotation_euler = (centre - eye).to_track_quat("-Z", "Y").to_euler()
    scene.collection.objects.link(fill)


def colour_materials():
    # The file's own colours stand (a texture named as a colour is that
    # colour; spheres and cones differ by default); a preview only gives
    # them the POV-Ray preview's soft sheen.
    for material in bpy.data.materials:
        if not material.use_nodes:
            continue
        shader = material.node_tree.nodes.get("Principled BSDF")
        if shader is not None and shader.inputs["Metallic"].default_value == 0.0:
            shader.inputs["Roughness"].default_value = 0.45


main(sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else [])
