# The sprite storm of bench/StormBench.cpp in Godot 3: N sprites, each moving
# by (+40, 0) and back, scaling to 1.1 and back and rotating to 5 degrees and
# back, 1.5 s each way, for ever, and holding a one-shot timer of 1 to 2 s
# that arms itself again when it fires. Three ways a Godot user would write it:
#   tween      a Tween node per sprite and a SceneTree timer per sprite
#   animation  an AnimationPlayer per sprite playing a looping animation of
#              the three properties, and a SceneTree timer per sprite
#   loop       one script loop over every sprite setting position, scale and
#              rotation, its timers counted down in the same loop
# Run headless with a fixed step of 1/60 s:
#   godot3-server --no-window --fixed-fps 60 --path bench/peer -s storm.gd -- N [FRAMES] [WAY]
# Prints "storm WAY N <ns per sprite per frame>" once FRAMES frames (default
# 120) have run after a warm-up of 150 frames.
extends SceneTree

const WAY = 1.5
const WARM_UP = 150

var count = 1000
var measured = 120
var way = "tween"
var frames = 0
var started = 0
var firings = 0

# The loop's own state, one entry per sprite.
var sprites = []
var starts = []
var elapsed = []
var timer_left = []

func _initialize():
	var numbers = []
	for a in OS.get_cmdline_args():
		if a.is_valid_integer():
			numbers.append(int(a))
		elif a in ["tween", "animation", "loop"]:
			way = a
	if numbers.size() > 0:
		count = numbers[0]
	if numbers.size() > 1:
		measured = numbers[1]
	var image = Image.new()
	image.create(64, 64, false, Image.FORMAT_RGBA8)
	image.fill(Color(0.8, 0.8, 0.8, 0.8))
	var texture = ImageTexture.new()
	texture.create_from_image(image)
	var layer = Node2D.new()
	root.add_child(layer)
	for i in range(count):
		var sprite = Sprite.new()
		sprite.texture = texture
		var p = Vector2((i % 100) * 10 + 12, ((i / 100) % 76) * 10 + 4)
		sprite.position = p
		layer.add_child(sprite)
		if way == "tween":
			add_tween(sprite, p)
			arm(i)
		elif way == "animation":
			add_animation(sprite, p)
			arm(i)
		else:
			sprites.append(sprite)
			starts.append(p)
			elapsed.append(0.0)
			timer_left.append(delay_of(i))

func add_tween(sprite, p):
	var tween = Tween.new()
	tween.repeat = true
	sprite.add_child(tween)
	tween.interpolate_property(sprite, "position", p, p + Vector2(40, 0), WAY, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0)
	tween.interpolate_property(sprite, "position", p + Vector2(40, 0), p, WAY, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, WAY)
	tween.interpolate_property(sprite, "scale", Vector2(1, 1), Vector2(1.1, 1.1), WAY, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0)
	tween.interpolate_property(sprite, "scale", Vector2(1.1, 1.1), Vector2(1, 1), WAY, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, WAY)
	tween.interpolate_property(sprite, "rotation_degrees", 0.0, 5.0, WAY, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, 0)
	tween.interpolate_property(sprite, "rotation_degrees", 5.0, 0.0, WAY, Tween.TRANS_LINEAR, Tween.EASE_IN_OUT, WAY)
	tween.start()

func add_animation(sprite, p):
	var animation = Animation.new()
	animation.length = 2 * WAY
	animation.loop = true
	var tracks = [["position", p, p + Vector2(40, 0)], ["scale", Vector2(1, 1), Vector2(1.1, 1.1)],
			["rotation_degrees", 0.0, 5.0]]
	for t in tracks:
		var track = animation.add_track(Animation.TYPE_VALUE)
		animation.track_set_path(track, NodePath(".:" + t[0]))
		animation.track_set_interpolation_type(track, Animation.INTERPOLATION_LINEAR)
		animation.track_insert_key(track, 0.0, t[1])
		animation.track_insert_key(track, WAY, t[2])
		animation.track_insert_key(track, 2 * WAY, t[1])
	var player = AnimationPlayer.new()
	sprite.add_child(player)
	player.root_node = NodePath("..")
	player.add_animation("storm", animation)
	player.play("storm")

func delay_of(i):
	return 1.0 + float((i * 7919) % 1000) / 1000.0

func arm(i):
	var timer = create_timer(delay_of(i))
	timer.connect("timeout", self, "_on_timeout", [i])

func _on_timeout(i):
	firings += 1
	arm(i)

# The loop: each sprite's place in its 3 s round there and back, blended linearly.
func step_loop(delta):
	for i in range(count):
		var e = elapsed[i] + delta
		if e >= 2 * WAY:
			e -= 2 * WAY
		elapsed[i] = e
		var t = e / WAY
		if t > 1.0:
			t = 2.0 - t
		var sprite = sprites[i]
		sprite.position = starts[i] + Vector2(40 * t, 0)
		var s = 1.0 + 0.1 * t
		sprite.scale = Vector2(s, s)
		sprite.rotation_degrees = 5.0 * t
		var left = timer_left[i] - delta
		if left <= 0:
			firings += 1
			left = delay_of(i)
		timer_left[i] = left

func _idle(delta):
	if way == "loop":
		step_loop(delta)
	frames += 1
	if frames == WARM_UP:
		started = OS.get_ticks_usec()
	elif frames == WARM_UP + measured:
		var spent = OS.get_ticks_usec() - started
		print("storm %s %d %f" % [way, count, float(spent) * 1000.0 / float(measured) / float(count)])
		quit()
	return false
