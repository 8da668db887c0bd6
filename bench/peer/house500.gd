# The Godot 3 peer of bench_render's BM_House500Flight and bench_physics's house500 queries:
# the same scene, the same flight and the same ray and sphere queries, in a stock engine left
# as it comes (no tuning: it is the reference we measure ourselves against).
#
#   HOUSE500=path/to/house500.json xvfb-run -a -s "-screen 0 1280x720x24" \
#     godot3 --video-driver GLES3 --audio-driver Dummy --resolution 1280x720 -s bench/peer/house500.gd
#
# Prints one JSON line: median_ms, p95_ms (the frame, over three passes of the flight after
# its warm-up frames), ray_us and sphere_us (per query), and the queries' answers beside the
# scene's expected ones.
extends SceneTree

const PASSES = 3

var house = {}
var camera: Camera
var path = []
var frames = 0
var warmup = 0
var frame = -1  # frames drawn so far, warm-up included
var last_usec = 0
var frame_ms = []


func vec(a) -> Vector3:
	return Vector3(a[0], a[1], a[2])


# The scene converter: house500's boxes, lights and camera as Godot nodes.
func build_scene(h) -> void:
	var world = Spatial.new()
	root.add_child(world)
	var env = Environment.new()
	env.background_mode = Environment.BG_COLOR
	env.background_color = Color(0, 0, 0)
	env.ambient_light_color = Color(0.3, 0.32, 0.36)
	var we = WorldEnvironment.new()
	we.environment = env
	world.add_child(we)
	for b in h["boxes"]:
		var size = vec(b["size"])
		var mesh = CubeMesh.new()
		mesh.size = size
		var material = SpatialMaterial.new()
		material.albedo_color = Color(b["color"][0], b["color"][1], b["color"][2])
		mesh.material = material
		var body = StaticBody.new()
		body.translation = vec(b["center"])
		var instance = MeshInstance.new()
		instance.mesh = mesh
		body.add_child(instance)
		var shape = CollisionShape.new()
		shape.shape = BoxShape.new()
		shape.shape.extents = size * 0.5
		body.add_child(shape)
		world.add_child(body)
	for l in h["lights"]:
		var color = Color(l["color"][0], l["color"][1], l["color"][2])
		if l["type"] == "directional":
			var sun = DirectionalLight.new()
			sun.light_color = color
			sun.light_energy = l["energy"]
			world.add_child(sun)
			var d = vec(l["direction"]).normalized()
			var up = Vector3.UP if abs(d.y) < 0.99 else Vector3.RIGHT
			sun.look_at_from_position(Vector3.ZERO, d, up)
		else:
			var omni = OmniLight.new()
			omni.light_color = color
			omni.light_energy = l["energy"]
			omni.omni_range = l["range"]
			omni.translation = vec(l["position"])
			world.add_child(omni)
	camera = Camera.new()
	camera.fov = 70
	camera.near = 0.1
	camera.far = 100
	world.add_child(camera)
	camera.current = true
	var p = h["camera_path"]
	frames = int(p["frames"])
	warmup = int(p["warmup_frames"])
	for w in p["waypoints"]:
		path.append([vec(w["position"]), vec(w["target"])])


# Frame f of the flight: t = f / (frames - 1) along the waypoints, linear per segment.
func place_camera(f: int) -> void:
	var t = float(f) / float(frames - 1)
	var s = t * (path.size() - 1)
	var k = min(int(s), path.size() - 2)
	var u = s - k
	var pos = path[k][0].linear_interpolate(path[k + 1][0], u)
	var target = path[k][1].linear_interpolate(path[k + 1][1], u)
	camera.look_at_from_position(pos, target, Vector3.UP)


func _init():
	OS.vsync_enabled = false
	var file = File.new()
	var name = OS.get_environment("HOUSE500")
	if file.open(name, File.READ) != OK:
		printerr("house500.gd: cannot read HOUSE500=", name)
		quit(1)
		return
	var parsed = JSON.parse(file.get_as_text())
	file.close()
	if parsed.error != OK:
		printerr("house500.gd: ", name, " line ", parsed.error_line, ": ", parsed.error_string)
		quit(1)
		return
	house = parsed.result
	build_scene(house)
	place_camera(0)


func percentile(sorted, q):
	return sorted[min(int(q * sorted.size()), sorted.size() - 1)]


func _idle(_delta):
	var now = OS.get_ticks_usec()
	# The time from one idle step to the next is one whole frame: update, draw and present.
	if frame >= warmup:
		frame_ms.append((now - last_usec) / 1000.0)
	last_usec = now
	frame += 1
	if frame < warmup + PASSES * frames:
		place_camera(0 if frame < warmup else (frame - warmup) % frames)
		return false
	report()
	quit()
	return true


func report() -> void:
	var sorted = frame_ms.duplicate()
	sorted.sort()
	var space = root.get_world().direct_space_state
	var hits = 0
	var dist_sum = 0.0
	var t0 = OS.get_ticks_usec()
	for r in house["rays"]:
		var from = vec(r["origin"])
		var hit = space.intersect_ray(from, from + vec(r["direction"]) * r["max_length"])
		if not hit.empty():
			hits += 1
			dist_sum += from.distance_to(hit["position"])
	var ray_us = float(OS.get_ticks_usec() - t0) / house["rays"].size()
	var query = PhysicsShapeQueryParameters.new()
	var sphere = SphereShape.new()
	query.set_shape(sphere)
	var overlaps = 0
	t0 = OS.get_ticks_usec()
	for s in house["spheres"]:
		sphere.radius = s["radius"]
		query.transform = Transform(Basis(), vec(s["center"]))
		overlaps += space.intersect_shape(query, 100000).size()
	var sphere_us = float(OS.get_ticks_usec() - t0) / house["spheres"].size()
	var out = {
		"engine": "godot " + Engine.get_version_info()["string"],
		"median_ms": percentile(sorted, 0.5),
		"p95_ms": percentile(sorted, 0.95),
		"frames": sorted.size(),
		"ray_us": ray_us,
		"sphere_us": sphere_us,
		"ray_hits": hits,
		"ray_dist_sum": dist_sum,
		"overlap_total": overlaps,
		"expected": house["expected"],
	}
	print(JSON.print(out))
