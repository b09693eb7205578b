// Shows a .glb file: ?model=URL loads it (default model.glb beside the page),
// or a file picked or dropped on the page. With ?check=1 the page reports to
// the server that served it what it drew (POST /report), for the tests.
// ?flatten=1 first moves the vertices of every mesh but the shared sphere
// into 32-bit world coordinates, as a file of absolute float cones would
// hold them beside its exactly placed spheres: the control of the check for
// cracks far from the origin. ?mask=1 adds the pixels the object covers. The file's own lights are taken in
// the lux the lights extension defines, as Blender takes them.
import * as THREE from 'three';
import { GLTFLoader } from 'three/addons/loaders/GLTFLoader.js';
import { OrbitControls } from 'three/addons/controls/OrbitControls.js';

const params = new URLSearchParams(location.search);
const checking = params.get('check') === '1';
const width = Number(params.get('w')) || innerWidth;
const height = Number(params.get('h')) || innerHeight;
// Black when checking, so that every lit pixel counts as the object's.
const background = new THREE.Color(checking ? 0x000000 : 0x030405);

const renderer = new THREE.WebGLRenderer({ antialias: !checking, preserveDrawingBuffer: checking });
renderer.setPixelRatio(checking ? 1 : devicePixelRatio);
renderer.setSize(width, height);
document.body.appendChild(renderer.domElement);

const scene = new THREE.Scene();
scene.background = background;
scene.add(new THREE.HemisphereLight(0xffffff, 0x303040, 1.2));
const key = new THREE.DirectionalLight(0xffffff, 2.2);
scene.add(key);
const camera = new THREE.PerspectiveCamera(30, width / height, 0.01, 100);
const controls = checking ? null : new OrbitControls(camera, renderer.domElement);
let shown = null;

// From the front, a little from the right and above, far enough that every
// corner of the bounding box is in view: the framing of vorn-preview.
function frame(object) {
  const box = new THREE.Box3().setFromObject(object);
  const centre = box.getCenter(new THREE.Vector3());
  const back = new THREE.Vector3(0.45, 0.35, 1.0).normalize();
  const across = new THREE.Vector3(0, 1, 0).cross(back).normalize();
  const up = back.clone().cross(across);
  const tanAcross = Math.tan(THREE.MathUtils.degToRad(20)) * 0.92;
  const tanUp = tanAcross / camera.aspect;
  let distance = 1e-6;
  for (let corner = 0; corner < 8; ++corner) {
    const p = new THREE.Vector3(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                corner & 4 ? box.max.z : box.min.z).sub(centre);
    const toward = p.dot(back);
    distance = Math.max(distance, toward + Math.abs(p.dot(across)) / tanAcross, toward + Math.abs(p.dot(up)) / tanUp);
  }
  camera.fov = THREE.MathUtils.radToDeg(2 * Math.atan(Math.tan(THREE.MathUtils.degToRad(20)) / camera.aspect));
  camera.near = distance * 1e-3;
  camera.far = distance * 10;
  camera.position.copy(centre).addScaledVector(back, distance);
  camera.lookAt(centre);
  camera.updateProjectionMatrix();
  key.position.copy(centre).add(new THREE.Vector3(-0.6, 1.1, 1.0).multiplyScalar(distance));
  key.target.position.copy(centre);
  key.target.updateMatrixWorld();
  if (controls) {
    controls.target.copy(centre);
    controls.update();
  }
}

function census(object) {
  const counts = { meshes: 0, instanced: 0, instances: 0, triangles: 0, materials: new Set() };
  object.traverse((o) => {
    if (!o.isMesh) return;
    const copies = o.isInstancedMesh ? o.count : 1;
    const index = o.geometry.index;
    const corners = index ? index.count : o.geometry.attributes.position.count;
    counts.meshes += 1;
    counts.instanced += o.isInstancedMesh ? 1 : 0;
    counts.instances += copies;
    counts.triangles += (corners / 3) * copies;
    for (const m of [].concat(o.material)) counts.materials.add(m.name);
  });
  return { ...counts, materials: [...counts.materials].sort() };
}

// Pixels unlike the background, read back from what WebGL drew, and of
// the background ones those the object closes in on all four sides within
// a few pixels: cracks and holes.
function objectPixels() {
  const gl = renderer.getContext();
  const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
  const pixels = new Uint8Array(w * h * 4);
  gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
  const on = new Uint8Array(w * h);
  let count = 0;
  for (let i = 0; i < w * h; ++i) {
    if (pixels[4 * i] > 8 || pixels[4 * i + 1] > 8 || pixels[4 * i + 2] > 8) {
      on[i] = 1;
      ++count;
    }
  }
  const reach = 3;
  const near = (x, y, dx, dy) => {
    for (let k = 1; k <= reach; ++k) {
      const px = x + dx * k, py = y + dy * k;
      if (px < 0 || py < 0 || px >= w || py >= h) return false;
      if (on[py * w + px]) return true;
    }
    return false;
  };
  let enclosed = 0;
  for (let y = 0; y < h; ++y) {
    for (let x = 0; x < w; ++x) {
      if (on[y * w + x]) continue;
      if (near(x, y, 1, 0) && near(x, y, -1, 0) && near(x, y, 0, 1) && near(x, y, 0, -1)) ++enclosed;
    }
  }
  // Rows from the top, a bit a pixel, eight to a byte, in base64.
  let mask;
  if (params.get('mask') === '1') {
    const bits = new Uint8Array(Math.ceil((w * h) / 8));
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const i = (h - 1 - y) * w + x, k = y * w + x;
        if (on[i]) bits[k >> 3] |= 1 << (k & 7);
      }
    }
    mask = btoa(String.fromCharCode(...bits));
  }
  return { count, enclosed, width: w, height: h, mask };
}

function flatten(root) {
  root.updateMatrixWorld(true);
  const meshes = [];
  root.traverse((o) => { if (o.isMesh && !o.isInstancedMesh && !o.name.startsWith('Dot')) meshes.push(o); });
  for (const mesh of meshes) {
    const source = mesh.geometry.attributes.position;
    const world = new Float32Array(source.count * 3);
    const v = new THREE.Vector3();
    for (let i = 0; i < source.count; ++i) {
      v.fromBufferAttribute(source, i).applyMatrix4(mesh.matrixWorld);
      world[3 * i] = v.x;
      world[3 * i + 1] = v.y;
      world[3 * i + 2] = v.z;
    }
    const geometry = mesh.geometry.clone();
    geometry.setAttribute('position', new THREE.BufferAttribute(world, 3));
    geometry.deleteAttribute('normal');
    geometry.computeVertexNormals();
    geometry.boundingBox = null;
    geometry.boundingSphere = null;
    mesh.geometry = geometry;
    mesh.removeFromParent();
    mesh.position.set(0, 0, 0);
    mesh.quaternion.identity();
    mesh.scale.set(1, 1, 1);
    root.add(mesh);
  }
}

async function show(url) {
  const started = performance.now();
  const gltf = await new GLTFLoader().loadAsync(url);
  const loaded = performance.now();
  if (shown) scene.remove(shown);
  shown = gltf.scene;
  if (params.get('flatten') === '1') flatten(shown);
  shown.traverse((o) => { if (o.isLight) o.intensity /= 683; });
  scene.add(shown);
  frame(shown);
  renderer.render(scene, camera);
  const drawn = objectPixels();  // reading back waits for the drawing to finish
  const finished = performance.now();
  return {
    ok: true,
    loadMs: Math.round(loaded - started),
    renderMs: Math.round(finished - loaded),
    objectPixels: drawn.count,
    enclosedBackground: drawn.enclosed,
    mask: drawn.mask,
    canvas: [drawn.width, drawn.height],
    rootName: gltf.scene.children.length === 1 ? gltf.scene.children[0].name : '',
    ...census(shown),
    image: params.get('image') === '1' ? renderer.domElement.toDataURL('image/png') : undefined,
  };
}

async function report(result) {
  await fetch('./report', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(result) });
}

if (checking) {
  show(params.get('model') || './model.glb').then(report, (error) => report({ ok: false, error: String(error) }));
} else {
  const pick = document.getElementById('pick');
  const open = (file) => { const url = URL.createObjectURL(file); show(url).finally(() => URL.revokeObjectURL(url)); };
  pick.hidden = false;
  pick.addEventListener('change', () => pick.files[0] && open(pick.files[0]));
  addEventListener('dragover', (e) => e.preventDefault());
  addEventListener('drop', (e) => { e.preventDefault(); if (e.dataTransfer.files[0]) open(e.dataTransfer.files[0]); });
  if (params.get('model') !== '') show(params.get('model') || './model.glb').catch(() => {});
  renderer.setAnimationLoop(() => { controls.update(); renderer.render(scene, camera); });
  addEventListener('resize', () => {
    renderer.setSize(innerWidth, innerHeight);
    camera.aspect = innerWidth / innerHeight;
    camera.updateProjectionMatrix();
  });
}
