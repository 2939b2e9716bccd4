/*
 * Turns a light map announced by another object into texture offset, scale and rotation for the
 * car's materials. Awake binds OnShaderDataReceived, which stores the light map's place and size
 * and this object's transform; UpdateShader computes from those stored values. Only
 * OnBecameVisible starts the repeating refresh, and it needs an announcement taken before it.
 * Leaving view cancels the refresh, while disabling also ends the subscription.
 */
#include "race/dressing/ShaderLightMapProjection.h"

#include "race/dressing/ShaderLightMapData.h"

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

#include <string>

namespace {

constexpr float kDefaultFrameRate = 30.0f;

} // namespace

void ShaderLightMapProjection::Describe(engine::ClassBuilder<ShaderLightMapProjection>& c) {
    c.Field("listenForObjectNamed", &ShaderLightMapProjection::listenForObjectNamed);
    c.Field("lightmapProjectionSize", &ShaderLightMapProjection::lightmapProjectionSize);
    c.Field("updateFrameRate", &ShaderLightMapProjection::updateFrameRate);
    c.Field("arMaterials", &ShaderLightMapProjection::arMaterials);
    // Registered under the same text that the repeating call, IsInvoking and CancelInvoke use; a
    // rename has to change all of them together.
    c.Method("UpdateShader", &ShaderLightMapProjection::UpdateShader);
}

void ShaderLightMapProjection::Awake() {
    ShaderLightMapData::OnLightMapShaderInitialized().Bind(this, &ShaderLightMapProjection::OnShaderDataReceived);
    m_subscribed = true;
}

void ShaderLightMapProjection::Unsubscribe() {
    // OnDisable and OnDestroy both come here, so the flag turns the second call into a no-op.
    if (!m_subscribed) return;
    ShaderLightMapData::OnLightMapShaderInitialized().Unbind(this, &ShaderLightMapProjection::OnShaderDataReceived);
    m_subscribed = false;
}

void ShaderLightMapProjection::OnDisable() {
    Unsubscribe();
    CancelInvoke("UpdateShader");
}

void ShaderLightMapProjection::OnDestroy() { Unsubscribe(); }

void ShaderLightMapProjection::OnBecameVisible() {
    // The IsInvoking test keeps a second visibility call from starting a second timer beside the
    // running one.
    if (!didGetInitialized || !IsEnabled() || IsInvoking("UpdateShader")) return;
    // Written as a negated comparison so that NaN is caught as well as zero and negative rates;
    // the period below divides by this value.
    if (!(updateFrameRate > 0.0f)) {
        engine::Log::Warning("ShaderLightMapProjection.OnBecameVisible: updateFrameRate " +
                                 std::to_string(updateFrameRate) + " of " + GetName() +
                                 " is out of range (above 0); refreshing 30 times a second.",
                             this);
        updateFrameRate = kDefaultFrameRate;
    }
    // The random first delay spreads the refreshes of several cars over different frames.
    InvokeRepeating("UpdateShader", engine::Random::Range(0.01f, 1.0f), 1.0f / updateFrameRate);
}

void ShaderLightMapProjection::OnBecameInvisible() { CancelInvoke("UpdateShader"); }

void ShaderLightMapProjection::OnShaderDataReceived(engine::GameObject* sender, const ShaderLMDataStructure& data) {
    if (!sender || sender->GetName() != listenForObjectNamed) return;
    // The transform is stored inside the loop, so a first announcement that finds no live material
    // leaves it unset and UpdateShader returns at its guard.
    for (const engine::Handle<engine::Material>& handle : arMaterials) {
        engine::Material* material = handle.Get();
        if (!material) continue;
        thisTransform = GetTransform();
        material->SetTexture(LIGHT_TEX, data.lightmapTexture);
        material->SetVector(WORLD_POS, data.lmWorldPos);
        material->SetVector(WORLD_SIZE, data.lmWorldSize);
        // Read back: a material whose shader lacks the properties keeps what it had.
        const engine::Vector4 position = material->GetVector(WORLD_POS);
        const engine::Vector4 size = material->GetVector(WORLD_SIZE);
        // Each live material overwrites both fields, so the last one in the list decides what
        // UpdateShader works with. The y of these 2D vectors holds world z.
        lightmapPosition = engine::Vector2(position.x, position.z);
        lightmapSize = engine::Vector2(size.x, size.z);
    }
    didGetInitialized = true;
}

void ShaderLightMapProjection::UpdateShader() {
    const engine::Transform* tr = thisTransform.Get();
    // A zero-sized light map has no texture coordinates to give.
    if (!tr || lightmapSize.x == 0.0f || lightmapSize.y == 0.0f) return;
    const engine::Vector3 p = tr->Position();
    const engine::Vector3 scale = tr->LossyScale();
    const engine::Vector2 projected(scale.x * lightmapProjectionSize.x, scale.z * lightmapProjectionSize.y);
    // Puts the middle of the quad at the car's place in the light map. With the map starting at x
    // = 100, 200 wide, the car at 150 and a projected width of 4, the offset is 52 / 200 = 0.26
    // and the scale below is -0.02, so coordinates 0 to 1 run from 0.26 to 0.24 around 0.25.
    const engine::Vector2 offset(-(lightmapPosition.x - p.x - 0.5f * projected.x) / lightmapSize.x,
                                 -(lightmapPosition.y - p.z - 0.5f * projected.y) / lightmapSize.y);
    const engine::Vector2 textureScale(-projected.x / lightmapSize.x, -projected.y / lightmapSize.y);
    matrix = GetProjectionMatrix(lightmapProjectionSize, lightmapPosition, lightmapSize, *tr);
    for (const engine::Handle<engine::Material>& handle : arMaterials) {
        engine::Material* material = handle.Get();
        if (!material) continue;
        material->SetTextureOffset(LIGHT_TEX, offset);
        material->SetTextureScale(LIGHT_TEX, textureScale);
        material->SetMatrix(ROTATION, matrix);
    }
}

// The rightmost matrix acts first: centre, scale, turn, then move. The quad's middle (0.5, 0.5)
// becomes 0, which scaling and turning leave alone, and so lands exactly at (car - start) / size.
// Both components of lmSize must be non-zero, which UpdateShader checks before calling.
engine::Matrix4x4 ShaderLightMapProjection::GetProjectionMatrix(const engine::Vector2& lmProjSize,
                                                                const engine::Vector2& lmPos,
                                                                const engine::Vector2& lmSize,
                                                                const engine::Transform& tr) {
    const engine::Vector3 p = tr.Position();
    const engine::Vector3 scale = tr.LossyScale();
    // Without this shift the turn would swing the quad around its corner instead of its middle.
    const engine::Matrix4x4 centre = engine::Matrix4x4::Translate(engine::Vector3(-0.5f, -0.5f, 0.0f));
    const engine::Matrix4x4 toCar = engine::Matrix4x4::Translate(
        engine::Vector3(-(lmPos.x - p.x) / lmSize.x, -(lmPos.y - p.z) / lmSize.y, 0.0f));
    // The light map's x and y stand for world x and z here, so the car's yaw about the world's y
    // axis becomes a turn about z.
    const engine::Matrix4x4 yaw = engine::Matrix4x4::Rotate(engine::Quaternion::Euler(0.0f, 0.0f, -tr.EulerAngles().y));
    const engine::Matrix4x4 toLightMap = engine::Matrix4x4::Scale(
        engine::Vector3(-(lmProjSize.x * scale.x) / lmSize.x, -(lmProjSize.y * scale.z) / lmSize.y, 1.0f));
    // The authored chain also moves by -0.5 and back by +0.5 around the car's translation;
    // translations commute, so those two cancel and are left out.
    return toCar * yaw * toLightMap * centre;
}
