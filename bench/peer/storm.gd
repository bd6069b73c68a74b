# The sprite storm of bench/StormBench.cpp in Godot 3: N sprites, each with a
# repeating tween that moves it by (+40, 0) and back, scales it to 1.1 and back
# and rotates it to 5 degrees and back, 1.5 s each way, and a one-shot timer of
# 1 to 2 s that arms itself again when it fires. Run headless with a fixed
# step of 1/60 s:
#   godot3-server --no-window --fixed-fps 60 --path bench/peer -s storm.gd -- N [FRAMES]
# Prints "storm N <ns per sprite per frame>" once FRAMES frames (default 120)
# have run after a warm-up of 150 frames.
extends SceneTree

const WAY = 1.5
const WARM_UP = 150

var count = 1000
var measured = 120
var frames = 0
var started = 0
var firings = 0

func _initialize():
	var args = OS.get_cmdline_args()
	var numbers = []
	for a in args:
		if a.is_valid_integer():
			numbers.append(int(a))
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
		arm(i)

func delay_of(i):
	return 1.0 + float((i * 7919) % 1000) / 1000.0

func arm(i):
	var timer = create_timer(delay_of(i))
	timer.connect("timeout", self, "_on_timeout", [i])

func _on_timeout(i):
	firings += 1
	arm(i)

func _idle(_delta):
	frames += 1
	if frames == WARM_UP:
		started = OS.get_ticks_usec()
	elif frames == WARM_UP + measured:
		var elapsed = OS.get_ticks_usec() - started
		print("storm %d %f" % [count, float(elapsed) * 1000.0 / float(measured) / float(count)])
		quit()
	return false
